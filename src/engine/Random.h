#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>

namespace engine {

/// Thrown when a forced result does not fit the range of the call that takes it.
class ForcedRandomError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The shared random source: one seeded generator per process, with a queue of forced results
/// that scripts and tests put in front of it. Only the rules draw from it (the dice), so that a
/// match replays from the generator's position and the decisions made; a cosmetic effect that
/// wants chance must use a generator of its own.
class Random {
 public:
  /// An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static void Seed(std::uint64_t seed);
  /// Queued values are taken in call order before the generator is asked.
  static void Force(int value) { forced.push_back(value); }
  static std::size_t ForcedCount() { return forced.size(); }
  static void ClearForced() { forced.clear(); }

  /// Where the generator stands: the seed it was given and the values it has produced since.
  static std::uint64_t SeedValue() { return seedValue; }
  static std::uint64_t Produced() { return produced; }
  /// Forced results taken so far; a stream that took one does not repeat from its position.
  static std::uint64_t ForcedTaken() { return forcedTaken; }
  /// Puts the generator where it stood after `count` values from `seed`; drops forced results.
  static void SeekTo(std::uint64_t seed, std::uint64_t count);

 private:
  static inline std::mt19937_64 generator{0};
  static inline std::deque<int> forced;
  static inline std::uint64_t seedValue = 0;
  static inline std::uint64_t produced = 0;
  static inline std::uint64_t forcedTaken = 0;
};

}  // namespace engine
