#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace brisquel {

/// Runs the pins' physics-step update (Pin::PhysicsStep) in the match-wide pin order, seat by
/// seat, for the pins that travel: a pin wakes it when it starts moving, entering, returning to
/// its yard or waiting for the pins it struck, and drops out once at rest. So pins at rest cost
/// nothing per frame, and while none travels the board needs no frames at all. On the board.
class PinMotion : public engine::Component {
 public:
  /// The pin in slot `slot` of PlayersManager.allPins has started to travel.
  void Wake(int slot) { awake |= static_cast<std::uint16_t>(1u << slot); }
  bool Awake(int slot) const { return (awake >> slot) & 1u; }

  void FixedUpdate() override;
  bool NeedsFrames() const override;
  /// The physics steps before the first that would do more than move a piece along: an arrival
  /// on a field, at the start or in the yard, or the struck pins all home. Computed with the
  /// same arithmetic as the steps themselves, so a jumping clock can run them ahead.
  long QuietFixedSteps(long limit) const override;
  void CoastFixedSteps(long n) override;

 private:
  std::uint16_t awake = 0;
};

}  // namespace brisquel
