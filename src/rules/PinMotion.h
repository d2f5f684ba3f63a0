#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/FixedClock.h"
#include "engine/Math.h"
#include "rules/BoardLayout.h"
#include "rules/Pin.h"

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

  /// For a muted match that nobody watches (the simulator): a field's sound starts nothing and
  /// the moment it is asked for is read by nobody, so a jumping clock may run a pin on over the
  /// fields of its move, each with its short pause, instead of stopping at every field.
  bool coastPauses = false;

  void FixedUpdate() override;
  bool NeedsFrames() const override;
  /// The physics steps before the first that would do more than move a piece along: an arrival
  /// at the end of a move, at the start or in the yard, or the struck pins all home. A field
  /// passed on the way counts as quiet when its pause needs no sound (the move's first field,
  /// flash speed) or with coastPauses. Computed with the same arithmetic as the steps
  /// themselves, frame by frame on `clock`, so a jumping clock can run them ahead.
  long QuietFixedSteps(long limit, const engine::FixedClock& clock) const override;
  void CoastFixedSteps(long n, long frames, const engine::FixedClock& clock) override;

  /// A walk worked out ahead, after `key` steps or frames, `steps` steps in all.
  struct Laid {
    long key = 0;
    long steps = 0;
    PinWalk walk;
  };

  /// A move's way from a field to the next one at one step length, as its physics steps go:
  /// the piece starts on `from` at scale 1 and arrives with step `steps`. Every move over the
  /// field at that speed goes the same way, so a walk takes it from here instead of stepping it.
  struct Leg {
    // What the way is worked out from, compared bit for bit.
    engine::Vec2 from;
    engine::Vec2 to;
    float step = 0.0f;
    engine::Vec2 newSize;
    bool known = false;
    /// The arriving step, or 0 when the piece does not arrive within kMaxLegSteps.
    int steps = 0;
    engine::Vec2 arrival;
    /// Where the step before the arriving one leaves the piece, and its scale.
    engine::Vec2 before;
    engine::Vec2 scaleBefore;
  };
  static constexpr int kMaxLegSteps = 1024;

 private:
  std::uint16_t awake = 0;

  // The walk a pin's quiet steps went through when they were last counted, after each step or
  // frame, and what they were counted from: the run that follows takes them from here instead of
  // stepping them again. A pure function of its key, so a stale one is never wrong, only unused.
  struct From {
    engine::Vec2 position;
    engine::Vec2 scale;
    float smooth = 0.0f;
    float speed = 0.0f;
    float speed1 = 0.0f;
    engine::Vec2 newSize;
    engine::Vec2 homePos;
    int pinPos = 0;
    int steps = 0;
    int finalSide = 0;
    bool move = false;
    bool goHome = false;
    bool goStart = false;
    bool sameField = false;
    bool pauses = false;
    bool fieldSound = false;
    engine::FixedClock clock;
    bool operator==(const From&) const = default;
  };
  struct Trail {
    From from;
    Laid laid;
  };
  mutable std::array<Trail, 16> trails;
  // Each seat's ways to the fields of its path, by the field reached.
  mutable std::array<std::array<Leg, BoardLayout::kPathLength>, 4> legs;
  /// What a walk of `p` worked out now would be worked out from.
  static From FromHere(const Pin& p, bool pauses, const engine::FixedClock& clock);
  /// Whether fields with a pause on them may be passed now.
  bool PausesCoast(const Pin& p, const engine::FixedClock& clock) const;
};

}  // namespace brisquel
