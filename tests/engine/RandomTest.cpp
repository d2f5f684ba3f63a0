/*
 * Checks the static engine::Random from two sides: draws that repeat for a seed, and results
 * queued by Force that Range hands out ahead of them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"

namespace {

using engine::Random;

TEST(Random, SeededStreamsRepeatAndStayInRange) {
  Random::Seed(42);
  std::vector<int> first;
  std::map<int, int> counts;
  for (int i = 0; i < 6000; ++i) {
    int v = Random::Range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    first.push_back(v);
    ++counts[v];
  }
  // 6000 draws over six faces average 1000 each; one standard deviation is about 29, so 150 is
  // about five of them.
  for (auto& [face, n] : counts) EXPECT_NEAR(n, 1000, 150) << "face " << face;
  Random::Seed(42);
  for (int i = 0; i < 6000; ++i) ASSERT_EQ(Random::Range(0, 6), first[static_cast<size_t>(i)]);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
}

TEST(Random, ForcedResultsComeFirstInCallOrderAndMustFit) {
  Random::Seed(1);
  Random::Force(5);
  Random::Force(0);
  EXPECT_EQ(Random::Range(0, 6), 5);
  EXPECT_EQ(Random::Range(0, 2), 0);
  EXPECT_EQ(Random::ForcedCount(), 0u);
  Random::Force(6);
  EXPECT_THROW(Random::Range(0, 6), engine::ForcedRandomError);
  Random::Force(-1);
  EXPECT_THROW(Random::Range(0, 6), engine::ForcedRandomError);
  Random::Force(4);
  // A forced value is checked even against an empty range, where an unforced call would return 3.
  EXPECT_THROW(Random::Range(3, 3), engine::ForcedRandomError);
  Random::ClearForced();
}

}  // namespace
