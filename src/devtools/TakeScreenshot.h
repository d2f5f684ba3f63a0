#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The screenshot key: each press of space saves "Screenshot" + n + ".png" in the data folder at
/// three times the screen resolution. n restarts at 0 with every run. While a text field has the
/// focus, space is typing and saves nothing.
class TakeScreenshot : public engine::Component {
 public:
  int n = 0;
  void Update() override;
  // It only reacts to a key press, and input always gets a frame of its own.
  TakeScreenshot() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return false; }
};

}  // namespace brisquel
