#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace brisquel {

class Pin;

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

  // The positions and scales a pin's quiet steps went through when they were last counted, and
  // what they were counted from: the run that follows takes them from here instead of stepping
  // them again. A pure function of its key, so a stale one is never wrong, only unused.
  struct Trail {
    engine::Vec2 position;
    engine::Vec2 scale;
    float smooth = 0.0f;
    float speed = 0.0f;
    float speed1 = 0.0f;
    engine::Vec2 newSize;
    engine::Vec2 homePos;
    int pinPos = 0;
    bool move = false;
    bool goHome = false;
    bool goStart = false;
    std::vector<std::pair<engine::Vec2, engine::Vec2>> steps;
  };
  mutable std::array<Trail, 16> trails;
  /// Whether `t` was laid from where `p` is now, by the steps it would take now.
  static bool LaidFromHere(const Pin& p, const Trail& t);
};

}  // namespace brisquel
