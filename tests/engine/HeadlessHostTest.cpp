/*
 * Checks how HeadlessHost turns a span of seconds into frames: which spans it refuses, and that
 * long ones run to their last frame. Advance and RunUntil refuse the same spans, and both count
 * into the static engine::Time, so each test resets it first.
 */
#include "engine/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

using engine::headless::HeadlessHost;

TEST(HeadlessHost, SpansItCannotHoldAreRefusedAndRunNoFrame) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double spans[] = {-1.0, -1e-9, std::nan(""),
                          kInf, -kInf, HeadlessHost::kMaxSeconds * 1.0001,
                          1e17, 1e300, 1e308};
  for (double span : spans) {
    SCOPED_TRACE(span);
    engine::Time::Reset();
    engine::Scene scene;
    HeadlessHost host(scene);
    EXPECT_THROW(host.Advance(span), std::out_of_range);
    EXPECT_THROW(host.RunUntil([] { return false; }, span), std::out_of_range);
    EXPECT_EQ(engine::Time::frameCount, 0);
  }
}

TEST(HeadlessHost, LongSpansRunAllTheirFrames) {
  engine::Time::Reset();
  engine::Scene scene;
  HeadlessHost host(scene);
  host.SetTimeJump(true);
  host.Advance(1e5);
  // 1e5 s at 60 frames a second is 6,000,000 frames.
  EXPECT_EQ(engine::Time::frameCount, 6'000'000);
  EXPECT_NEAR(engine::Time::unscaledTime, 1e5, 1.0);
  // A limit of more frames than 32 bits count still waits for the condition.
  std::int64_t start = engine::Time::frameCount;
  // 1e8 s is 6e9 frames, above the 2^32 (about 4.29e9) that 32 bits can count.
  EXPECT_TRUE(host.RunUntil([start] { return engine::Time::frameCount - start >= 120; }, 1e8));
  EXPECT_EQ(engine::Time::frameCount - start, 120);
  // The limit itself is still accepted; 1.0001 times it is refused above.
  EXPECT_TRUE(host.RunUntil([] { return true; }, HeadlessHost::kMaxSeconds));
  engine::Time::Reset();
}

}  // namespace
