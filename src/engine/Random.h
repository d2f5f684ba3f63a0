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
/// that scripts and tests put in front of it.
class Random {
 public:
  /// An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static void Seed(std::uint64_t seed);
  /// Queued values are taken in call order before the generator is asked.
  static void Force(int value) { forced.push_back(value); }
  static std::size_t ForcedCount() { return forced.size(); }
  static void ClearForced() { forced.clear(); }

 private:
  static inline std::mt19937_64 generator{0};
  static inline std::deque<int> forced;
};

}  // namespace engine
