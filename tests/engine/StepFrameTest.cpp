#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

using engine::Step;

// Steps that show where their frame is: the address of a value each keeps across its wait.
class Holder : public engine::Component {
 public:
  int* small = nullptr;
  int* large = nullptr;
  Step Small() {
    int kept = 1;
    small = &kept;
    co_await engine::NextFrame{};
    kept += 1;
  }
  Step Large() {
    int kept[100] = {};
    large = kept;
    co_await engine::NextFrame{};
    kept[99] += 1;
  }
};

struct StepFrame : ::testing::Test {
  void SetUp() override { engine::Time::Reset(); }
};

TEST_F(StepFrame, AFinishedStepsFrameIsTakenAgainByTheNextStepOfItsSize) {
  engine::Scene scene;
  engine::headless::HeadlessHost host(scene);
  auto& h = scene.CreateObject("h").AddComponent<Holder>();
  h.StartStep(h.Small());
  h.StartStep(h.Large());
  int* small = h.small;
  int* large = h.large;
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  host.RunFrames(2);
  EXPECT_EQ(scene.steps().PendingCount(), 0u);
  // In reverse order: each size keeps its own frames.
  h.StartStep(h.Large());
  h.StartStep(h.Small());
  EXPECT_EQ(h.small, small);
  EXPECT_EQ(h.large, large);
  // Two steps at once of one size: the second needs a new frame.
  h.StartStep(h.Small());
  EXPECT_NE(h.small, small);
  host.RunFrames(2);
}

TEST_F(StepFrame, AStepFrameUsedAfterItsStepEndedIsStillCaughtByAddressSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without AddressSanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::Scene scene;
  engine::headless::HeadlessHost host(scene);
  auto& h = scene.CreateObject("h").AddComponent<Holder>();
  h.StartStep(h.Small());
  host.RunFrames(2);
  ASSERT_EQ(scene.steps().PendingCount(), 0u);
  int* gone = h.small;
  EXPECT_DEATH(*gone = 5, "use-after-poison");
#endif
}

}  // namespace
