#pragma once

#include <string>

#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A line or block of text drawn inside the rectangle. The drawing back end shapes it with
/// `fontScript` (an ISO 15924 code such as "Arab" or "Deva", empty for none) and `rtl`, and with
/// bestFit shrinks the size between bestFitMinSize and bestFitMaxSize until the text fits.
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  Handle<Font> font;
  /// In canvas units.
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Alignment alignment = Alignment::UpperLeft;
  float lineSpacing = 1.0f;
  /// Breaks lines at the rectangle's width; otherwise lines run past it.
  bool wrap = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  std::string fontScript;
  bool rtl = false;
};

}  // namespace engine
