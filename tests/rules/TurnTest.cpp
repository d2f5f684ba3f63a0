// Turn sequencing: the decisions after a throw and after a move, the tries, lost throws, the
// hand-over and finishing.
#include <gtest/gtest.h>

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "rules/LocalStats.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

// Fixture for turn order. Count() works on a list taken from Sounds(), which hands over what was
// heard since it was last called; a bare Sounds() call in a test therefore starts a new count.
class TurnTest : public testing::MatchFixture {
 protected:
  int Count(const std::vector<int>& sounds, int id) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
  }
};

TEST_F(TurnTest, APersonsSixWithAllPinsInTheYardUnderRuleOne) {
  StartMatch({1, 3}, {3});
  Dice({6});
  TapDie(1);
  Settle();
  // All four yard pins are marked; the person taps one in.
  for (Pin* p : Seat(1).pins) EXPECT_TRUE(p->pinSelectable);
  TapPin(1, 2);
  Settle();
  EXPECT_TRUE(PinOf(1, 2).pinAtStart);
  EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 2) << "the entry earned a further throw";
  EXPECT_TRUE(Seat(1).ready);
  EXPECT_TRUE(Seat(1).diceGlow->activeSelf());
  // The second six is used (one candidate, tapped) and the turn passes.
  Dice({6});
  TapDie(1);
  Settle();
  ASSERT_TRUE(PinOf(1, 2).pinSelectable);
  // Seat 3's dice must be ready before the tap. Settle() runs on through the pin's move of 6 and
  // the CPU's three lost tries, until seat 1 has the die again.
  Dice({1, 1, 1});
  TapPin(1, 2);
  Settle();
  EXPECT_EQ(PinOf(1, 2).pinPos, 6);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 1) << "seat 3 had its three tries";
  EXPECT_EQ(Seat(3).tally.throws, 3);
}

TEST_F(TurnTest, RuleTwoBringsInTheOnlyYardPinWithoutATapWhenAutomaticMoveIsOn) {
  StartMatch({1, 3}, {3});
  GameManager::GAME_MODE = 2;
  PlayersManager::AUTO_MOVE = 1;
  // With 43, 42 and 41 taken by parked pins, pin 4 is the only one that can use the six.
  Park(1, 1, 43);
  Park(1, 2, 42);
  Park(1, 3, 41);
  Dice({6});
  TapDie(1);
  // The throw takes 0.55 s, so at 0.6 s the pin is marked but still waiting. At 1.1 s the further
  // 0.5 s is over, and the pin is on its way or already at the start, hence the two flags.
  Advance(0.6);
  EXPECT_TRUE(PinOf(1, 4).selector->activeSelf());
  EXPECT_FALSE(PinOf(1, 4).goStart);
  Advance(0.5);
  EXPECT_TRUE(PinOf(1, 4).goStart || PinOf(1, 4).pinAtStart) << "moved after 0.5 s on its own";
}

TEST_F(TurnTest, ACpuSeatAlwaysBringsInItsLastYardPinOnItsFirstSix) {
  for (int rules : {1, 2}) {
    StartMatch({1, 3}, {3});
    GameManager::GAME_MODE = rules;
    // This pin could also use the six, going 15 + 6 = 21. It must stay put, while pin 4, the
    // highest-numbered one in the yard, goes in.
    Put(3, 1, 15);
    Dice({6});
    TapDie(3);
    Advance(0.6 + 0.5);
    EXPECT_TRUE(PinOf(3, 4).goStart) << "rule set " << rules;
    EXPECT_EQ(PinOf(3, 1).pinPos, 15);
    TearDown();
    SetUp();
  }
}

TEST_F(TurnTest, ASecondSixWithTheStartFreeIsLostForTheCpuButNotForAPerson) {
  for (bool cpu : {true, false}) {
    StartMatch({1, 3}, cpu ? std::vector<int>{1, 3} : std::vector<int>{3});
    PlayersManager::AUTO_MOVE = 1;
    // The pin on the start field is the only one that can use the first six.
    Put(1, 1, 0, true);
    Put(1, 2, 40);
    Dice({6, 6});
    TapDie(1);
    host->RunUntil([this] { return PinOf(1, 1).pinPos == 6 && !PinOf(1, 1).move; }, 10.0);
    ASSERT_EQ(PinOf(1, 1).pinPos, 6);
    Sounds();
    if (cpu) {
      host->RunUntil([this] { return Seat(1).tally.throws == 2; }, 10.0);
      Advance(0.6);
      EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_NO_MOVE), 1) << "no candidate for the CPU";
      EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 0);
    } else {
      Settle();
      TapDie(1);
      Settle();
      EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_NO_MOVE), 0);
      // Two pins are marked, so even with automatic moving on, both still wait for the person's
      // choice after Settle().
      EXPECT_TRUE(PinOf(1, 3).pinSelectable) << "a person may bring a pin in";
      EXPECT_TRUE(PinOf(1, 4).pinSelectable);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TurnTest, ThreeTriesWithNothingOnTheBoardThenTheTurnPassesAfterASecond) {
  StartMatch({1, 3}, {3});
  Dice({3});
  TapDie(1);
  Settle();
  EXPECT_EQ(Seat(1).DICE_THROW_REPEAT, 1);
  EXPECT_TRUE(Seat(1).ready);
  Dice({2});
  TapDie(1);
  Settle();
  EXPECT_EQ(Seat(1).DICE_THROW_REPEAT, 2);
  Sounds();
  Dice({4});
  TapDie(1);
  Advance(0.6);
  EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_NO_MOVE), 1);
  EXPECT_EQ(Seat(1).DICE_THROW_REPEAT, 0);
  // 0.6 + 0.9 = 1.5 s is just before the hand-over at 0.55 + 1 = 1.55 s, and the next 0.1 s takes
  // the clock past it.
  Advance(0.9);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 1);
  Advance(0.1);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 3);
}

TEST_F(TurnTest, ASixNoPinCanUseGivesOneMoreThrowThatEndsTheTurn) {
  StartMatch({1, 3}, {3});
  // 39 + 6 = 45 is beyond the last field, 43, and so is 39 + 5 = 44 for the second throw. The
  // parked pins have no room either.
  Put(1, 1, 39);
  Park(1, 2, 43);
  Park(1, 3, 42);
  Park(1, 4, 41);
  Dice({6});
  TapDie(1);
  Settle();
  // The counter goes straight to 3, as if the tries were used up, so the extra throw is the last
  // one and there are not three more.
  EXPECT_EQ(Seat(1).DICE_THROW_REPEAT, 3);
  EXPECT_TRUE(Seat(1).ready);
  EXPECT_TRUE(Seat(1).diceGlow->activeSelf());
  Sounds();
  Dice({5});
  TapDie(1);
  Advance(0.6);
  EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_NO_MOVE), 1);
  Advance(1.0);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 3);
}

TEST_F(TurnTest, ThreeSixesInOneTurnAreLost) {
  StartMatch({1, 3}, {3});
  // 37 + 6 = 43, the last home field, so the first six is used up by a full move.
  Put(1, 1, 37);
  Dice({6});
  TapDie(1);
  Settle();
  TapPin(1, 1);
  Settle();
  EXPECT_TRUE(PinOf(1, 1).pinFinalPos);
  // No pin may use a six after a six move, but everything is in the yard or parked.
  Dice({6});
  TapDie(1);
  Settle();
  // The count of sixes carries over from throw to throw within the turn. The third six is lost and
  // sets it back to 0.
  EXPECT_EQ(Seat(1).DICE_SIX_REPEAT, 2);
  EXPECT_TRUE(Seat(1).ready);
  Sounds();
  Dice({6});
  TapDie(1);
  Advance(0.6);
  EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_NO_MOVE), 1);
  EXPECT_EQ(Seat(1).DICE_SIX_REPEAT, 0);
  // The next turn starts afresh, with its bonus throw and its three tries.
  EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 0);
  EXPECT_EQ(Seat(1).DICE_THROW_REPEAT, 0);
  Advance(1.0);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 3);
}

// 34 + 6 = 40 fills the last open home field. A six would normally lead to another throw, but a
// finished seat has nothing left to move. Three seats are used so that the match goes on and seat
// 2 can receive the die.
TEST_F(TurnTest, TheFourthPinHomeFinishesTheSeatAndHandsOnAtOnceEvenAfterASix) {
  StartMatch({1, 2, 3}, {2, 3});
  PlayersManager::AUTO_MOVE = 1;
  Put(1, 1, 34);
  Park(1, 2, 43);
  Park(1, 3, 42);
  Park(1, 4, 41);
  Sounds();
  Dice({6});
  TapDie(1);
  ASSERT_TRUE(host->RunUntil([this] { return Seat(1).PLAYER_FINISHED; }, 10.0));
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 2) << "in the same frame";
  EXPECT_EQ(Seat(1).PLACE, 1);
  EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 0);
  EXPECT_FALSE(Seat(1).DiceShown());
  EXPECT_TRUE(Seat(1).win->activeSelf());
  EXPECT_EQ(Count(Sounds(), AudioManager::SOUND_PLAYER_FINISHED), 1);
}

}  // namespace
}  // namespace brisquel
