// One headless frame of a scene of 200 idle components with 20 timed steps waiting.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

class Idle : public engine::Component {};

class Waiter : public engine::Component {
 public:
  void Start() override { StartStep(Wait()); }

 private:
  // The loop begins another hour's wait when one ends, so the step never finishes, however many
  // frames the benchmark runs.
  engine::Step Wait() {
    while (true) co_await engine::WaitSeconds{3600.0f};
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  engine::Time::Reset();
  engine::Scene scene;
  for (int i = 0; i < 180; ++i) scene.CreateObject("idle" + std::to_string(i)).AddComponent<Idle>();
  for (int i = 0; i < 20; ++i)
    scene.CreateObject("step" + std::to_string(i)).AddComponent<Waiter>();
  engine::headless::HeadlessHost host(scene);
  // These frames stay outside the timed loop, so that one-time start-up work is not measured as
  // part of a frame.
  host.RunFrames(2);
  // One step for each Waiter. With any other count the error keeps the timed loop from running.
  if (scene.steps().PendingCount() != 20) state.SkipWithError("steps not pending");
  for (auto _ : state) host.RunFrames(1);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
