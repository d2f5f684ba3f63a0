// The throw: the strength rule, the first throw of a match, the statistics and sounds of sixes.
#include <gtest/gtest.h>

#include <climits>

#include "app/AudioManager.h"
#include "engine/ui/Canvas.h"
#include "rules/LocalStats.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

class DiceTest : public testing::MatchFixture {};

TEST_F(DiceTest, StrengthRuleReplacesEveryPeriodthSixOfTheSeatsItAppliesTo) {
  StartMatch({1, 2, 3}, {3});
  struct Case {
    int sixes, period, seat, boost;
    bool replaced;
  };
  const Case cases[] = {
      {1, 3, 3, 0, false},  // the first six of a match is never replaced
      {2, 3, 3, 0, false},       {3, 3, 3, 0, true},  {6, 3, 3, 0, true},   {4, 3, 3, 0, false},
      {3, 0, 3, 0, false},  // 0: never
      {2, -1, 3, 0, true},       {4, -1, 3, 0, true}, {1, -1, 3, 0, false}, {3, -1, 3, 0, false},
      {5, -1, 3, 0, false},  // a period of 1 acts as 2
      {2, 1, 3, 0, true},        {3, 1, 3, 0, false}, {4, -2, 3, 0, true},  {3, -2, 3, 0, false},
      {2, INT_MIN, 3, 0, false}, {3, 3, 1, 1, false},  // the home seat's person, whatever the boost
      {3, 3, 2, 0, false},                             // another person only with the boost
      {3, 3, 2, 1, true},
  };
  for (const Case& c : cases) {
    Player::AI_CONTROL = c.period;
    Player::HOME_PLAYER_BOOST = c.boost;
    Seat(c.seat).SIX_ROLLS_COUNT = c.sixes;
    EXPECT_EQ(Seat(c.seat).ThrowSixOverride(), c.replaced)
        << "sixes " << c.sixes << " period " << c.period << " seat " << c.seat << " boost "
        << c.boost;
  }
  // A home seat played by the CPU is replaced too.
  Seat(1).isCPu = true;
  Player::AI_CONTROL = 3;
  Seat(1).SIX_ROLLS_COUNT = 3;
  EXPECT_TRUE(Seat(1).ThrowSixOverride());
}

TEST_F(DiceTest, CpuMatchesWithAStrengthPeriodOfOneEnd) {
  // With every six after a seat's first replaced, no CPU seat could bring a second pin out.
  for (int period : {-1, 1}) {
    StartMatch({1, 2, 3, 4}, {1, 2, 3, 4});
    Player::AI_CONTROL = period;
    TapDie(1);
    // Nothing is looked at: the interface's layout and idle frames may be skipped.
    scene->FindObjectOfType<engine::Canvas>()->SetEnabled(false);
    host->SetTimeJump(true);
    // A four-CPU match takes under half an hour of game time.
    ASSERT_TRUE(host->RunUntil([this] { return Winners().winner->activeSelf(); }, 3 * 3600.0))
        << "AI_CONTROL " << period << ": the match did not end";
    std::vector<int> places;
    for (int id = 1; id <= 4; ++id) places.push_back(Seat(id).PLACE);
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4})) << "AI_CONTROL " << period;
    TearDown();
    SetUp();
  }
}

TEST_F(DiceTest, AReplacedSixIsDrawnFromTwoToFiveWhenOneIsBlocked) {
  StartMatch({1, 3}, {1, 3});
  Player::AI_CONTROL = -1;
  Player::DICE_ONE_BLOCKED = 1;
  Seat(3).SIX_ROLLS_COUNT = 1;
  // A forced draw of index 0 does not fit the replacement's range [1, 5).
  Dice({6, 1});
  TapDie(3);
  EXPECT_THROW(Advance(1.0), engine::ForcedRandomError);
}

TEST_F(DiceTest, AReplacedSixCountsForTheStatisticsAndPlaysNoSixSound) {
  StartMatch({1, 3}, {1, 3});
  Player::AI_CONTROL = -1;
  Seat(1).SIX_ROLLS_COUNT = 1;
  ASSERT_TRUE(Seat(1).HOME_PLAYER);
  Dice({6, 4});
  TapDie(1);
  Sounds();
  Advance(0.6);
  EXPECT_EQ(Seat(1).finalSide, 4);
  EXPECT_EQ(Seat(1).SIX_ROLLS_COUNT, 2);
  EXPECT_EQ(Seat(1).DICE_SIX_REPEAT, 0);
  EXPECT_EQ(LocalStats::SIX, 1);
  EXPECT_EQ(store.GetInt("SIX"), 1);
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_ROLL_SIX), 0);
}

TEST_F(DiceTest, TheFirstTapOnACpuDieStartsTheMatchWithThatSeat) {
  StartMatch({1, 3}, {3});
  EXPECT_TRUE(Seat(1).DiceShown());
  EXPECT_TRUE(Seat(3).DiceShown());
  Dice({2, 1, 1});
  EXPECT_EQ(TapDie(3), engine::UiResult::Done);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 3);
  EXPECT_TRUE(PlayersManager::firstDiceTouched);
  EXPECT_FALSE(Seat(1).DiceShown());
  // Offered once a rewarded video is ready; without one, none is shown.
  EXPECT_FALSE(GameManager::instance->uiManager->buttonFlashVideo->activeSelf());
  Advance(0.6);
  EXPECT_EQ(Seat(3).finalSide, 2);
  // From then on a CPU seat's die ignores taps: an accepted tap would take the seat's ready.
  Seat(3).ready = true;
  TapDie(3);
  EXPECT_TRUE(Seat(3).ready);
}

TEST_F(DiceTest, AFlashVideoIsOfferedAtTheFirstThrowOnlyWhenACpuSeatPlays) {
  AdsManager::rewardVideoReady = true;
  StartMatch({1, 3});
  Dice({2, 2, 2});
  TapDie(1);
  EXPECT_FALSE(GameManager::instance->uiManager->buttonFlashVideo->activeSelf());
  TearDown();
  SetUp();
  AdsManager::rewardVideoReady = true;
  StartMatch({1, 3}, {3});
  Dice({2, 2, 2});
  TapDie(1);
  EXPECT_TRUE(GameManager::instance->uiManager->buttonFlashVideo->activeSelf());
}

TEST_F(DiceTest, AtFlashSpeedTheDieShowsElevenFramesOnElevenFramesWithoutTheRollingSound) {
  StartMatch({1, 3}, {1, 3});
  PlayersManager::FLASH_SPEED_ON = true;
  EventManager::TriggerFlashSpeedOn();
  EXPECT_EQ(Seat(1).delay, 0.0f);
  Sounds();
  Dice({6});
  TapDie(1);
  long before = engine::Time::frameCount;
  host->RunUntil([this] { return Seat(1).finalSide != 0; }, 5.0);
  EXPECT_EQ(engine::Time::frameCount - before, 11);
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_DICE_ROLLING), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_ROLL_SIX), 1);
}

}  // namespace
}  // namespace brisquel
