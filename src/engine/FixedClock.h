#pragma once

namespace engine {

/// The clock over the frames a jump is about to move, as the loop steps it: each frame adds its
/// scaled length to the time and to the fixed-step accumulator, which then pays out whole fixed
/// steps. For fixed-step work whose steps depend on the frame they fall in, such as a pause that
/// ends with the first frame past a deadline.
struct FixedClock {
  /// The scaled time of the frame last run, and the fixed-step time it left unspent.
  double time = 0.0;
  float accumulator = 0.0f;
  /// Every coming frame's scaled length, and the fixed step.
  float scaled = 0.0f;
  float fixedDt = 0.0f;

  /// Moves to the next frame and returns how many fixed steps it runs.
  int NextFrame() {
    time += static_cast<double>(scaled);
    accumulator += scaled;
    int steps = 0;
    while (accumulator >= fixedDt && fixedDt > 0.0f) {
      accumulator -= fixedDt;
      ++steps;
    }
    return steps;
  }
  /// Frames of this clock bring time and fixed steps along.
  bool Advances() const { return scaled > 0.0f && fixedDt > 0.0f; }

  bool operator==(const FixedClock&) const = default;
};

}  // namespace engine
