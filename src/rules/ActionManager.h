#pragma once

#include <cstdint>

namespace brisquel {

/// The two decision tables of a turn: what follows a throw of the die and what follows a
/// completed pin move. A plain object owned by each seat and made anew for every match; it knows
/// nothing of the board, the seat counts and passes in everything the tables need.
class ActionManager {
 public:
  enum class Action : std::int32_t {
    MarkPins = 0,
    Continue = 1,
    EndTurn = 2,
    ThrowAgain = 3,
    PlayerFinished = 4,
  };

  /// The most recent decision.
  Action currentAction = Action::MarkPins;

  /// The throw table, after the throw has been counted in `diceThrowRepeat`. Throws
  /// std::logic_error("Invalid DICE") for a value outside 1 to 6.
  Action DiceNextAction(int dice, int diceThrowRepeat, int pinAtYard, int finalPinCount,
                        int moveCount);
  /// The move table, after a pin's move is complete. Throws std::logic_error("Invalid pins") for a
  /// value outside 1 to 6.
  Action PinNextAction(int dice, int pinsFinished, int moveCount);

 private:
  static Action DicePlay(int dice, int diceThrowRepeat, int pinAtYard, int finalPinCount,
                         int moveCount);
  static Action PinPlay(int dice, int pinsFinished, int moveCount);
};

}  // namespace brisquel
