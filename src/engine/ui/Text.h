#pragma once

#include <string>

#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A line or block of text drawn inside the rectangle. The drawing back end draws each character
/// with the first face of `font`, then of its default font, that has it, and shapes each run with
/// the script of its characters (`fontScript`, an ISO 15924 code such as "Deva", for runs of
/// characters every script shares); with bestFit it shrinks the size between bestFitMinSize and
/// bestFitMaxSize until the text fits.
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
  /// Right-to-left paragraph: lines read from the right, and Left and Right alignment swap.
  bool rtl = false;
  /// The text is already in the order it is drawn in, with its letters joined (the Arabic-script
  /// shaper's result): the back end draws it as it stands, never reordering it again.
  bool displayOrder = false;
};

}  // namespace engine
