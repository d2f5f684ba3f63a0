/*
 * Draws integers from the forced queue first and from the seeded generator otherwise, counting raw
 * outputs so that seed and count restore a position.
 */
#include "engine/Random.h"

#include <string>

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (!forced.empty()) {
    int v = forced.front();
    forced.pop_front();
    ++forcedTaken;
    bool fits = maxExclusive > min ? (v >= min && v < maxExclusive) : v == min;
    // The misfit is already popped and counted, so the next call goes on with the following value.
    if (!fits) {
      throw ForcedRandomError("forced random value " + std::to_string(v) + " is outside [" +
                              std::to_string(min) + ", " + std::to_string(maxExclusive) + ")");
    }
    return v;
  }
  if (maxExclusive <= min) return min;
  // Widening first keeps a span such as -2147483648 to 2147483647 from overflowing int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely and the stream the same on every platform.
  std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t x;
  do {
    // Rejected outputs count too, because `SeekTo` discards raw outputs.
    x = generator();
    ++produced;
  } while (x >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

void Random::Seed(std::uint64_t seed) {
  SeekTo(seed, 0);
}

void Random::SeekTo(std::uint64_t seed, std::uint64_t count) {
  generator.seed(seed);
  generator.discard(count);
  seedValue = seed;
  produced = count;
  forced.clear();
}

}  // namespace engine
