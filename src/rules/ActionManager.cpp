/*
 * Decides what a seat does after a throw and after a pin move. Each public method runs its table
 * function, stores the answer in currentAction and returns it; a die value outside 1 to 6 throws
 * before currentAction changes.
 */
#include "rules/ActionManager.h"

#include <stdexcept>

#include "engine/Log.h"

namespace brisquel {

using Action = ActionManager::Action;

Action ActionManager::DiceNextAction(int dice, int diceThrowRepeat, int pinAtYard,
                                     int finalPinCount, int moveCount) {
  currentAction = DicePlay(dice, diceThrowRepeat, pinAtYard, finalPinCount, moveCount);
  return currentAction;
}

Action ActionManager::PinNextAction(int dice, int pinsFinished, int moveCount) {
  currentAction = PinPlay(dice, pinsFinished, moveCount);
  return currentAction;
}

Action ActionManager::DicePlay(int dice, int diceThrowRepeat, int pinAtYard, int finalPinCount,
                               int moveCount) {
  if (dice < 1 || dice > 6) {
    engine::Log::Info("INVALID DICE");
    throw std::logic_error("Invalid DICE");
  }
  // The six is tested first, so it marks pins even when all four are in the yard. A six with
  // diceThrowRepeat 4 fails both tests and ends the turn.
  if (dice == 6 && diceThrowRepeat <= 3 && moveCount <= 1) return Action::MarkPins;
  // A seat with nothing on the board gets its three tries.
  if ((finalPinCount == 4 || pinAtYard == 4) && diceThrowRepeat <= 2) return Action::ThrowAgain;
  return Action::EndTurn;
}

Action ActionManager::PinPlay(int dice, int pinsFinished, int moveCount) {
  if (dice < 1 || dice > 6) throw std::logic_error("Invalid pins");
  // Finishing wins over the bonus throw of a six.
  if (pinsFinished == 4) return Action::PlayerFinished;
  // With moveCount 1 a six continues; with 2 it ends the turn.
  if (moveCount <= 1 && dice == 6) return Action::Continue;
  return Action::EndTurn;
}

}  // namespace brisquel
