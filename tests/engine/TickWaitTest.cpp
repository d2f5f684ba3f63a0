#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

struct Wake {
  int tick;
  std::int64_t frame;
  double time;
  bool operator==(const Wake&) const = default;
};

// Shows a row of faces a few seconds apart, either as a loop of waits or as one WaitSecondsEach,
// and writes down the frame and time of every tick and of the end. The seconds change half way,
// as flash speed changes a die's pause during a throw.
class Roller : public engine::Component {
 public:
  bool each = false;
  int count = 11;
  float base = 0.05f;
  float seconds = 0.05f;
  int changeAt = 5;
  float changedTo = 0.0f;
  std::vector<Wake> wakes;
  int rolls = 3;
  void Start() override { StartStep(Rolls()); }

 private:
  void Tick(int i) {
    wakes.push_back({i, engine::Time::frameCount, engine::Time::time});
    if (i == changeAt) seconds = changedTo;
  }
  engine::Step Rolls() {
    for (int r = 0; r < rolls; ++r) {
      seconds = base;
      if (each) {
        co_await engine::WaitSecondsEach{&seconds, count, [this](int i) { Tick(i); }};
      } else {
        for (int i = 0; i < count; ++i) {
          Tick(i);
          co_await engine::WaitSeconds{seconds};
        }
      }
      wakes.push_back({-1, engine::Time::frameCount, engine::Time::time});
      co_await engine::WaitSeconds{0.7f};
    }
  }
};

struct Rolled {
  std::vector<Wake> wakes;
  long skipped;
  double time;
};

Rolled RollFor(bool each, bool jump, float changedTo, int count = 11) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& r = scene.CreateObject("die").AddComponent<Roller>();
  r.each = each;
  r.changedTo = changedTo;
  r.count = count;
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(jump);
  host.Advance(10.0);
  return {r.wakes, host.FramesSkipped(), engine::Time::time};
}

TEST(TickWait, TicksLandOnTheFramesOfALoopOfWaitsWithOrWithoutAJump) {
  struct Case {
    const char* name;
    float changedTo;
    int count;
  };
  for (const Case& c :
       {Case{"steady", 0.05f, 11}, Case{"zero seconds half way", 0.0f, 11},
        Case{"longer half way", 0.3f, 11}, Case{"one tick", 0.05f, 1}, Case{"no tick", 0.05f, 0}}) {
    Rolled loop = RollFor(false, false, c.changedTo, c.count);
    ASSERT_EQ(loop.wakes.size(), static_cast<std::size_t>(3 * (c.count + 1))) << c.name;
    for (bool jump : {false, true}) {
      Rolled each = RollFor(true, jump, c.changedTo, c.count);
      EXPECT_EQ(each.wakes, loop.wakes) << c.name << (jump ? " jumping" : "");
      EXPECT_EQ(each.time, loop.time) << c.name;
    }
  }
}

TEST(TickWait, AJumpRunsTicksInPassing) {
  Rolled stepped = RollFor(false, true, 0.05f);
  Rolled ticked = RollFor(true, true, 0.05f);
  // The loop of waits runs a frame at each wake-up; the ticks pass inside the jumps.
  EXPECT_GT(ticked.skipped, stepped.skipped + 3 * 9);
}

// Dice rolling together tick at their own pace: a tick run in passing sends its die's next wait
// behind the others' in the queue of deadlines, and every die lands on the frames of stepping.
TEST(TickWait, DiceRollingTogetherTickOnTheFramesOfStepping) {
  std::vector<std::vector<Wake>> runs[2];
  for (bool jump : {false, true}) {
    engine::Time::Reset();
    engine::Scene scene;
    std::vector<Roller*> dice;
    for (float s : {0.05f, 0.07f, 0.11f, 0.13f, 0.17f}) {
      auto& r = scene.CreateObject("die").AddComponent<Roller>();
      r.each = true;
      r.base = r.changedTo = s;
      dice.push_back(&r);
    }
    engine::headless::HeadlessHost host(scene);
    host.SetTimeJump(jump);
    host.Advance(10.0);
    for (const Roller* r : dice) runs[jump].push_back(r->wakes);
    if (jump) {
      EXPECT_GT(host.FramesSkipped(), 300);
    }
  }
  EXPECT_EQ(runs[1], runs[0]);
}

// A tick that is due with another step's deadline in the same frame runs in that frame, in start
// order, and a stopped wait ticks no more.
class TwoSteps : public engine::Component {
 public:
  std::vector<int> order;
  float seconds = 0.05f;
  std::uint64_t ticking = 0;
  void Start() override {
    ticking = StartStep(Ticks());
    StartStep(Other());
  }

 private:
  engine::Step Ticks() {
    co_await engine::WaitSecondsEach{&seconds, 20, [this](int i) { order.push_back(i); }};
    order.push_back(100);
  }
  engine::Step Other() {
    co_await engine::WaitSeconds{0.1f};
    order.push_back(-1);
    StopStep(ticking);
  }
};

TEST(TickWait, ATickKeepsItsPlaceAmongStepsDueTogetherAndAStoppedWaitTicksNoMore) {
  std::vector<std::vector<int>> orders;
  for (bool jump : {false, true}) {
    engine::Time::Reset();
    engine::Scene scene;
    auto& t = scene.CreateObject("t").AddComponent<TwoSteps>();
    engine::headless::HeadlessHost host(scene);
    host.SetTimeJump(jump);
    host.Advance(2.0);
    orders.push_back(t.order);
    EXPECT_EQ(scene.steps().PendingCount(), 0u);
  }
  // 0.05 s is three frames and 0.1 s six: the third tick falls in the other step's frame and
  // runs first, as the step started first; after the stop nothing ticks.
  EXPECT_EQ(orders[0], (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(orders[1], orders[0]);
}

}  // namespace
