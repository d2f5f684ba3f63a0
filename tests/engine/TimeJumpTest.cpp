#include <gtest/gtest.h>

#include <cstdint>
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

Outcome RunFor(bool jump, bool lean = false, long* drawn = nullptr) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& s = scene.CreateObject("s").AddComponent<Sleeper>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(jump);
  host.loop().SetLean(lean);
  host.Advance(10.0);
  if (drawn) *drawn = host.input().framesDrawn();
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

TEST(TimeJump, ALeanJumpRunsAFrameOfDueStepsInPassingWithTheSameResults) {
  long drawnPlain = 0;
  long drawnLean = 0;
  Outcome plain = RunFor(false, false, &drawnPlain);
  Outcome lean = RunFor(true, true, &drawnLean);
  EXPECT_EQ(plain.wakes, lean.wakes);
  EXPECT_EQ(plain.fixedSteps, lean.fixedSteps);
  EXPECT_EQ(plain.time, lean.time);
  EXPECT_EQ(plain.fixedTime, lean.fixedTime);
  // The wake-ups were not full frames: only the moving frames were drawn.
  EXPECT_EQ(drawnPlain, 600);
  EXPECT_LT(drawnLean, 4 * 20 + 12);
  EXPECT_EQ(lean.skipped + drawnLean + 12, 600);
}

// Writes down the frame of each wake-up and of the end of that frame, which a due step asks for.
class EndOfFrameSleeper : public engine::Component {
 public:
  std::vector<std::int64_t> frames;
  void Start() override { StartStep(Loop()); }

 private:
  engine::Step Loop() {
    for (int i = 0; i < 6; ++i) {
      co_await engine::WaitSeconds{0.4f};
      frames.push_back(engine::Time::frameCount);
      co_await engine::WaitEndOfFrame{};
      frames.push_back(engine::Time::frameCount);
    }
  }
};

TEST(TimeJump, AStepWokenInPassingReachesTheEndOfItsOwnFrame) {
  std::vector<std::vector<std::int64_t>> runs;
  for (bool lean : {false, true}) {
    engine::Time::Reset();
    engine::Scene scene;
    auto& s = scene.CreateObject("s").AddComponent<EndOfFrameSleeper>();
    engine::headless::HeadlessHost host(scene);
    host.SetTimeJump(lean);
    host.loop().SetLean(lean);
    host.Advance(3.0);
    runs.push_back(s.frames);
  }
  ASSERT_EQ(runs[0].size(), 12u);
  for (std::size_t i = 0; i < 12; i += 2) EXPECT_EQ(runs[0][i], runs[0][i + 1]);
  EXPECT_EQ(runs[1], runs[0]);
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
