// The central object's start-up: the rule set read from the settings store.
#include <gtest/gtest.h>

#include <climits>

#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

class GameManagerTest : public testing::MatchFixture {};

TEST_F(GameManagerTest, AStoredRuleSetOutsideOneToThreeIsReadAsOne) {
  struct Case {
    int stored, gameMode;
  };
  const Case cases[] = {{0, 1},  {1, 1},  {2, 2},       {3, 3},      {4, 1},
                        {-1, 1}, {99, 1}, {INT_MAX, 1}, {INT_MIN, 1}};
  for (const Case& c : cases) {
    store.SetInt("RULES", c.stored);
    Launch();
    EXPECT_EQ(GameManager::GAME_MODE, c.gameMode) << "stored " << c.stored;
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace brisquel
