#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

// Waits in a loop and writes down the clock at each wake-up; optionally moves for a while, as a
// pin does, so that some frames are needed.
class Sleeper : public engine::Component {
 public:
  std::vector<double> wakes;
  int movingFrames = 0;
  long fixedSteps = 0;
  void Start() override { StartStep(Loop()); }
  void FixedUpdate() override {
    if (movingFrames > 0) {
      --movingFrames;
      ++fixedSteps;
    }
  }
  bool NeedsFrames() const override { return movingFrames > 0; }

 private:
  engine::Step Loop() {
    for (int i = 0; i < 12; ++i) {
      co_await engine::WaitSeconds{i % 3 == 0 ? 0.75f : 0.55f};
      wakes.push_back(engine::Time::time);
      if (i % 4 == 0) movingFrames = 20;
    }
  }
};

struct Outcome {
  std::vector<double> wakes;
  long fixedSteps;
  long skipped;
  double time;
  double fixedTime;
};

Outcome RunFor(bool jump) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& s = scene.CreateObject("s").AddComponent<Sleeper>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(jump);
  host.Advance(10.0);
  return {s.wakes, s.fixedSteps, host.FramesSkipped(), engine::Time::time, engine::Time::fixedTime};
}

TEST(TimeJump, SkippedFramesChangeNothingButTheCost) {
  Outcome plain = RunFor(false);
  Outcome jumped = RunFor(true);
  ASSERT_EQ(plain.wakes.size(), 12u);
  EXPECT_EQ(plain.wakes, jumped.wakes);  // exact: the same increments were added
  EXPECT_EQ(plain.fixedSteps, jumped.fixedSteps);
  EXPECT_EQ(plain.time, jumped.time);
  EXPECT_EQ(plain.fixedTime, jumped.fixedTime);
  EXPECT_EQ(plain.skipped, 0);
  EXPECT_GT(jumped.skipped, 400);
}

// Moves itself once its first frame has been laid out and drawn, as a selection frame does.
class LatePlacer : public engine::Component {
 public:
  bool placed = false;
  void Start() override { StartStep(Place()); }

 private:
  engine::Step Place() {
    co_await engine::WaitEndOfFrame{};
    placed = true;
    gameObject().localPosition = {10.0f, 0.0f};
  }
};

TEST(TimeJump, WhatAStepChangesAfterDrawingIsDrawnByTheNextFrame) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& placer = scene.CreateObject("p").AddComponent<LatePlacer>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(true);
  host.RunFrames(1);
  ASSERT_TRUE(placer.placed);
  long drawn = host.input().framesDrawn();
  host.RunFrames(1);
  EXPECT_EQ(host.input().framesDrawn(), drawn + 1) << "the move would stay off the screen";
  host.RunFrames(5);
  EXPECT_EQ(host.input().framesDrawn(), drawn + 1) << "then the frames rest again";
}

}  // namespace
