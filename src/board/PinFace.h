#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "rules/PinFaceView.h"

namespace brisquel {

/// The avatar picture on a pin, laid on the pin's own face: the head of a pawn, the inlay of a
/// checker, the hole of a donut, wherever each pin design has one. The neutral picture takes a
/// light tint of the seat's colour so that it reads as part of the piece; the seat's avatars (on
/// the avatar pin design) keep their own colours. On each pin's avatar image; its pin tells it
/// the design whenever the pin's picture changes.
class PinFace : public PinFaceView {
 public:
  /// Where a design's face is in the design's picture: its centre (0 to 100 from the top-left
  /// corner, as the pictures are drawn), its diameter in the same units and its height over its
  /// width (below 1 for a face seen at a slant).
  struct Place {
    engine::Vec2 centre;
    float diameter;
    float squash = 1.0f;
  };
  static Place FaceOf(int design);

  int playerId = 1;
  /// The pin's picture: its centre and size in the pin's rectangle (board units).
  engine::Vec2 figureCentre;
  engine::Vec2 figureSize;

  /// Places and tints the picture for pin design `design` (0-based).
  void ShowDesign(int design) override;
};

}  // namespace brisquel
