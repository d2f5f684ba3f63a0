#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

/// The fixed-step accumulator frame by frame from empty, for one frame time and fixed step, with
/// the fixed steps taken so far: the same for every loop that starts empty and keeps them (every
/// simulated match), so a loop looks a counted stretch up here rather than stepping it. A
/// simulator's worker keeps one for all its matches (Loop::SetAccumulatorRun).
class AccumulatorRun {
 public:
  static constexpr std::int64_t kMaxFrames = std::int64_t{1} << 20;

  // True when the run holds frames `k` to `k + n` and its accumulator after `k` frames is
  // `accumulator`: the frames from there are then those of the run.
  bool Covers(float scaled, float fixedDt, std::int64_t k, long n, float accumulator) {
    if (k < 0 || n < 0 || k + n >= kMaxFrames) return false;
    if (scaled != runScaled || fixedDt != runFixedDt) {
      runScaled = scaled;
      runFixedDt = fixedDt;
      after.assign(1, 0.0f);
      taken.assign(1, 0);
    }
    // A loop that has left the run would only make it grow in vain.
    if (k < static_cast<std::int64_t>(after.size()) &&
        after[static_cast<std::size_t>(k)] != accumulator)
      return false;
    Extend(static_cast<std::size_t>(k + n));
    return after[static_cast<std::size_t>(k)] == accumulator;
  }
  float After(std::int64_t k) const { return after[static_cast<std::size_t>(k)]; }
  long Taken(std::int64_t k) const { return static_cast<long>(taken[static_cast<std::size_t>(k)]); }

 private:
  float runScaled = -1.0f;
  float runFixedDt = -1.0f;
  std::vector<float> after{0.0f};
  std::vector<std::uint32_t> taken{0};

  void Extend(std::size_t end) {
    if (after.size() > end) return;
    // A few thousand frames at a time: the next stretches go on from here.
    const std::size_t size = std::min(end + 4096, static_cast<std::size_t>(kMaxFrames));
    std::size_t i = after.size();
    after.resize(size);
    taken.resize(size);
    float acc = after[i - 1];
    std::uint32_t steps = taken[i - 1];
    for (; i < size; ++i) {
      acc += runScaled;
      while (acc >= runFixedDt && runFixedDt > 0.0f) {
        acc -= runFixedDt;
        ++steps;
      }
      after[i] = acc;
      taken[i] = steps;
    }
  }
};

}  // namespace engine
