/*
 * Checks the two decisions of ActionManager, one after a throw and one after a pin move, against
 * tables of inputs and expected actions. Both decisions write the same `currentAction`, so the
 * later tests look at what it holds at first, after a sequence of calls and after a refused dice
 * value.
 */
#include "rules/ActionManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"

namespace brisquel {
namespace {

using Action = ActionManager::Action;

// The numbers stand in the order of DiceNextAction's parameters, which the rows below rely on.
struct ThrowCase {
  int dice, repeat, yard, final, moves;
  Action want;
};

TEST(ActionManagerTest, ThrowTable) {
  const ThrowCase cases[] = {
      // A six counts while at most three throws are counted and no six move earned a bonus.
      {6, 1, 4, 4, 0, Action::MarkPins},
      {6, 3, 4, 4, 0, Action::MarkPins},
      {6, 1, 1, 1, 1, Action::MarkPins},
      {6, 4, 4, 4, 0, Action::EndTurn},
      // The three tries of a seat with nothing on the board.
      {3, 1, 4, 4, 0, Action::ThrowAgain},
      {3, 2, 4, 4, 0, Action::ThrowAgain},
      {3, 3, 4, 4, 0, Action::EndTurn},
      {2, 1, 2, 4, 0, Action::ThrowAgain},
      {1, 1, 4, 3, 0, Action::ThrowAgain},
      {5, 1, 3, 3, 0, Action::EndTurn},
      // A second six after a six move.
      {6, 2, 1, 1, 2, Action::EndTurn},
      {6, 2, 4, 4, 2, Action::ThrowAgain},
      // A six that no pin could use counted 2 more.
      {4, 4, 4, 4, 0, Action::EndTurn},
      {6, 5, 3, 3, 0, Action::EndTurn},
  };
  for (const ThrowCase& c : cases) {
    // A new manager per row keeps one decision from influencing the next.
    ActionManager am;
    EXPECT_EQ(am.DiceNextAction(c.dice, c.repeat, c.yard, c.final, c.moves), c.want)
        << "dice " << c.dice << " repeat " << c.repeat << " yard " << c.yard << " final " << c.final
        << " moves " << c.moves;
    // The decision must be stored as well as returned.
    EXPECT_EQ(am.currentAction, c.want);
  }
}

struct MoveCase {
  int dice, finished, moves;
  Action want;
};

// With four pins finished the result is PlayerFinished whatever the dice. Otherwise a six gives
// Continue at 0 or 1 moves, but EndTurn at 2.
TEST(ActionManagerTest, MoveTable) {
  const MoveCase cases[] = {
      {6, 4, 1, Action::PlayerFinished},  // finishing beats the bonus throw
      {3, 4, 2, Action::PlayerFinished}, {6, 2, 1, Action::Continue}, {6, 0, 0, Action::Continue},
      {6, 2, 2, Action::EndTurn},        {4, 0, 1, Action::EndTurn},  {1, 3, 0, Action::EndTurn},
  };
  for (const MoveCase& c : cases) {
    ActionManager am;
    EXPECT_EQ(am.PinNextAction(c.dice, c.finished, c.moves), c.want)
        << "dice " << c.dice << " finished " << c.finished << " moves " << c.moves;
  }
}

TEST(ActionManagerTest, StartsAtMarkPinsAndKeepsTheLastDecision) {
  ActionManager am;
  EXPECT_EQ(am.currentAction, Action::MarkPins);
  am.PinNextAction(6, 4, 1);
  EXPECT_EQ(am.currentAction, Action::PlayerFinished);
  // Either method overwrites the other's result, so a finished player does not stick.
  am.DiceNextAction(3, 1, 4, 4, 0);
  EXPECT_EQ(am.currentAction, Action::ThrowAgain);
}

TEST(ActionManagerTest, DiceOutsideOneToSixFailAndLeaveTheDecision) {
  for (int dice : {0, 7, -1}) {
    engine::LogCapture log;
    ActionManager am;
    // Sets ThrowAgain first, which differs from the initial MarkPins, so a refused call that reset
    // the decision would be noticed.
    am.DiceNextAction(3, 1, 4, 4, 0);
    try {
      am.DiceNextAction(dice, 1, 4, 4, 0);
      // Reached only if the call returned normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no failure for " << dice;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "Invalid DICE");
    }
    EXPECT_TRUE(log.Contains("INVALID DICE"));
    EXPECT_EQ(am.currentAction, Action::ThrowAgain);
  }
  engine::LogCapture log;
  ActionManager am;
  EXPECT_THROW(
      {
        try {
          am.PinNextAction(7, 0, 0);
        } catch (const std::logic_error& e) {
          // Checks the text, then rethrows so that the outer EXPECT_THROW still sees the exception
          // and its type.
          EXPECT_STREQ(e.what(), "Invalid pins");
          throw;
        }
      },
      std::logic_error);
  // A bad value in the pin decision throws its own message without logging the dice one, and the
  // initial action stays.
  EXPECT_FALSE(log.Contains("INVALID DICE"));
  EXPECT_EQ(am.currentAction, Action::MarkPins);
}

}  // namespace
}  // namespace brisquel
