// Whole simulated four-seat CPU matches, played until one seat is left, on one core: on one
// scene reused from match to match as the simulator's workers play them, and each on a scene
// built for it.
#include <benchmark/benchmark.h>

#include "sim/MatchRunner.h"

namespace {

void PlayMatches(benchmark::State& state, bool flash, bool reuse) {
  brisquel::sim::MatchConfig config;
  config.seats = 4;
  config.flash = flash;
  std::uint64_t seed = 1;
  std::int64_t stuck = 0;
  double gameSeconds = 0.0;
  brisquel::sim::MatchTable table(config);
  for (auto _ : state) {
    brisquel::sim::MatchRecord r =
        reuse ? table.Play(seed, 0) : brisquel::sim::PlayMatch(config, seed, 0);
    stuck += r.stuck ? 1 : 0;
    gameSeconds += r.gameSeconds;
    ++seed;
  }
  if (stuck > 0) state.SkipWithError("a match got stuck");
  state.SetItemsProcessed(state.iterations());
  state.counters["gameSecondsPerMatch"] =
      benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
}

void BM_FourSeatMatch(benchmark::State& state) {
  PlayMatches(state, false, true);
}
void BM_FourSeatMatchFlash(benchmark::State& state) {
  PlayMatches(state, true, true);
}
void BM_FourSeatMatchFreshScene(benchmark::State& state) {
  PlayMatches(state, false, false);
}

BENCHMARK(BM_FourSeatMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FourSeatMatchFlash)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FourSeatMatchFreshScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
