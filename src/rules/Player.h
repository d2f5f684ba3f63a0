#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "rules/ActionManager.h"
#include "rules/MatchSettings.h"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace brisquel {

class DiceReport;
class Pin;
class PlayersManager;

/// A seat: its four pins, its die, its name and avatar, whether the CPU plays it, and the state
/// of its turn. It throws the die, decides with its ActionManager, marks or chooses the pin that
/// moves, hands the turn on through the switch-player event and takes its place when its four
/// pins are home. One per board side, created with the board; its turn is chained through its
/// own timed steps, of which at most one is pending.
class Player : public engine::Component {
 public:
  static inline bool firstPlayerSet = false;
  static inline int& AI_CONTROL = MatchSettings::AI_CONTROL;
  static inline int HOME_PLAYER_BOOST = 0;
  static inline int DICE_ONE_BLOCKED = 0;

  /// What the seat did in the current match, for the match simulator; no rule reads it.
  struct Tally {
    int turns = 0;
    int throws = 0;
    int sixesDrawn = 0;
    int sixesShown = 0;
    int moves = 0;
    int strikesMade = 0;
    int strikesSuffered = 0;
  };

  int playerId = 1;
  engine::Text* playerName = nullptr;
  engine::Image* avatarGame = nullptr;
  engine::Image* avatarMode = nullptr;
  bool isCPu = false;
  bool HOME_PLAYER = false;
  bool ready = true;
  bool PLAYER_FINISHED = false;
  int PLACE = 0;
  int DICE_THROW_REPEAT = 0;
  int DICE_SIX_REPEAT = 0;
  int PLAYER_MOVE_COUNT = 0;
  int SIX_ROLLS_COUNT = 0;
  int finalSide = 0;
  int randomDiceSide = 0;
  std::array<Pin*, 4> pins{};
  /// The seat's path in board units, index = path position 0 to 43.
  std::vector<engine::Vec2> waypoints;
  std::vector<int> ocupiedPositions;
  std::vector<Pin*> movablePins;
  Pin* lastHomePin = nullptr;
  engine::Button* dice = nullptr;
  engine::Image* diceSprite = nullptr;
  std::array<engine::Handle<engine::Sprite>, 11> diceSides{};
  std::array<engine::Handle<engine::Sprite>, 6> diceResults{};
  engine::GameObject* diceGlow = nullptr;
  engine::GameObject* rotateTable = nullptr;
  engine::GameObject* win = nullptr;
  ActionManager am;
  float delay = 0.05f;
  float pause = 1.0f;
  float pauseSmall = 0.5f;
  float pauseSwitch = 0.75f;
  bool FLASH_SPEED = false;
  /// A component of the central object, where the match's winner records and dice report are.
  engine::Component* gManager = nullptr;
  PlayersManager* pManager = nullptr;
  Tally tally;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The die.
  void Init();
  void SetDice(int model);
  void OnDiceClicked();
  void OnDiceClickedCPU();
  bool ThrowSixOverride() const;

  // Move legality and the CPU's choice.
  bool PinCanMove(const Pin& pin) const;
  void PinHaveObsticale();
  bool HavePinOnStart() const;
  int GetPinPosition(const Pin& pin) const;
  int GetPinsAtYardCount();
  int GetPinsFinalCount() const;
  int GetPinsAtFinishCount() const;
  int GetPinsCanEatCount() const;
  int MarkPins(int dice);
  int GetMovablePinsCount();
  int GetFirstMovablePin();
  /// The candidate furthest along its path, the earlier one among equals; shows its selector.
  Pin* FurthestMovablePin();

  // Turn sequencing.
  void SetPlayer(const std::string& name, int id);
  void PerformDiceAction(ActionManager::Action action);
  void PerformPinAction(ActionManager::Action action);
  int GetNextPlayer(int activePlayer) const;
  void SetPlace();
  void PlayerIsCpu(bool cpu) { isCPu = cpu; }
  bool IsPlayerCpu() const { return isCPu; }
  void SetAvatar(const engine::Handle<engine::Sprite>& s);
  void SetPinAvatar();
  void ClearPinAvatars();

  void TriggerGameEnd();
  void TriggerGameLeaved();
  void TriggerFlashSpeedOn();
  void TriggerFlashSpeedOff();

  /// The die's button object, what a tap on the die reaches.
  engine::GameObject* DiceObject() const;
  bool DiceShown() const;

  static void ResetStatics() {
    firstPlayerSet = false;
    AI_CONTROL = 3;
    HOME_PLAYER_BOOST = 0;
    DICE_ONE_BLOCKED = 0;
  }

 private:
  engine::Step RollTheDice();
  /// The central object's dice report, found once per central object.
  DiceReport* Report();
  engine::Step SwitchPlayerDelayed();
  engine::Step DelayedAction();
  engine::Step DelayedDice();
  engine::Step DelayedPinAction(int index);
  engine::Step DelayedPinActionPin(Pin* pin);

  void SetWaits(bool flash);
  void ShowDiceFace(const engine::Handle<engine::Sprite>& face);
  void SetDiceInteractable(bool interactable);
  void ShowDice(bool shown);
  void ShowGlow(bool shown);
  /// The start of a throw, shared by a person's tap and the CPU.
  void BeginThrow();
  void LostThrow(bool reset);
  /// Shows the pin's selector and moves it after the short pause: by index when `index` is 0 or
  /// more, otherwise as the pin itself.
  void MovePin(Pin* pin, int index);
  /// The end of the pause before a chosen pin moves: the CPU's or automatic move's click, or the
  /// pin offered to the person's tap.
  void ChoosePin(Pin* pin);
  /// Whether `own` landing on its target would strike `other`.
  bool StrikePair(const Pin& own, const Pin& other) const;
  template <class Fn>
  void ForEachStrikePair(Fn fn) const;
  bool FirstOnStartCanMove(int& index) const;
  void Mark(Pin& pin);
  void Unmark(Pin& pin);
  void RaiseSwitchPlayer();

  DiceReport* diceReport = nullptr;
  const engine::Component* diceReportOf = nullptr;
};

}  // namespace brisquel
