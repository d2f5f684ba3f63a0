#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The picture on a pin's face, as the pin sees it: told the pin design whenever the pin's
/// picture changes, so that the board can lay the avatar on each design's own face.
class PinFaceView : public engine::Component {
 public:
  /// Places the picture for pin design `design` (0-based).
  virtual void ShowDesign(int design) = 0;
};

}  // namespace brisquel
