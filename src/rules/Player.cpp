// The seat's life in a match: preparation, carrying out the decisions after a throw and after a
// move, handing the turn on, its place, and the match-wide events it hears.
#include "rules/Player.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/LocalStats.h"
#include "rules/MatchEvents.h"
#include "rules/MatchSettings.h"
#include "rules/Pin.h"
#include "rules/PlayersManager.h"
#include "rules/SaturatingAdd.h"
#include "rules/SoundIds.h"
#include "rules/WinnerManager.h"

namespace brisquel {

using Action = ActionManager::Action;

void Player::Start() {
  // Both sit on the central object, so either finds the other.
  if (!gManager) gManager = pManager;
  // If neither pointer was set, both stay null, so later uses of them test first.
  if (!pManager && gManager) pManager = gManager->gameObject().GetComponent<PlayersManager>();
}

// The flag is static, so enabling one seat reopens the choice of the beginning seat for the whole
// board. Each handler added here is removed again in OnDisable with the same binding; a change to
// one list needs the same change in the other.
void Player::OnEnable() {
  firstPlayerSet = false;
  MatchEvents::onGameEnd += Bind<&Player::TriggerGameEnd>(this);
  MatchEvents::onGameLeaved += Bind<&Player::TriggerGameLeaved>(this);
  MatchEvents::onFlashSpeedOn += Bind<&Player::TriggerFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff += Bind<&Player::TriggerFlashSpeedOff>(this);
  for (Pin* p : pins) {
    if (p) p->gameObject().SetActive(true);
  }
  SIX_ROLLS_COUNT = 0;
}

// Besides undoing OnEnable, this stops the pending step, so a disabled seat cannot throw, move or
// hand the turn on after its pause has run out.
void Player::OnDisable() {
  MatchEvents::onGameEnd -= Bind<&Player::TriggerGameEnd>(this);
  MatchEvents::onGameLeaved -= Bind<&Player::TriggerGameLeaved>(this);
  MatchEvents::onFlashSpeedOn -= Bind<&Player::TriggerFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff -= Bind<&Player::TriggerFlashSpeedOff>(this);
  for (Pin* p : pins) {
    if (p) p->gameObject().SetActive(false);
  }
  StopAllSteps();
}

void Player::SetWaits(bool flash) {
  // RollTheDice waits this long for each of the 11 rolling faces, so a normal roll lasts about 11
  // x 0.05 = 0.55 seconds.
  delay = flash ? 0.0f : 0.05f;
  pause = flash ? 0.0f : 1.0f;
  pauseSmall = flash ? 0.0f : 0.5f;
  pauseSwitch = flash ? 0.0f : 0.75f;
}

engine::GameObject* Player::DiceObject() const {
  return dice ? &dice->gameObject() : nullptr;
}

bool Player::DiceShown() const {
  return dice && dice->gameObject().activeSelf();
}

void Player::ShowDice(bool shown) {
  if (dice) dice->gameObject().SetActive(shown);
}

void Player::ShowGlow(bool shown) {
  if (diceGlow) diceGlow->SetActive(shown);
}

void Player::SetPlayer(const std::string& name, int id) {
  // Init also puts the waits back to normal, which agrees with FLASH_SPEED being cleared further
  // down.
  Init();
  if (playerName) playerName->text = name;
  playerId = id;
  finalSide = 0;
  PLAYER_FINISHED = false;
  ready = true;
  PLACE = 0;
  DICE_THROW_REPEAT = DICE_SIX_REPEAT = PLAYER_MOVE_COUNT = 0;
  ocupiedPositions.clear();
  movablePins.clear();
  FLASH_SPEED = false;
  ShowGlow(false);
  firstPlayerSet = false;
  // Here every pin must exist, unlike in OnEnable and OnDisable, which skip null entries.
  for (Pin* p : pins) p->Reset(1);
  // Face 0 goes with randomDiceSide 0, the index SetDice uses when it shows a newly loaded design.
  ShowDiceFace(diceResults[0]);
  randomDiceSide = 0;
  SIX_ROLLS_COUNT = 0;
  tally = {};
}

// The switch happens only after the pause, through DelayedAction. With `reset` the turn's counters
// are cleared first, so they do not carry over into this seat's next turn.
void Player::LostThrow(bool reset) {
  if (reset) {
    PLAYER_MOVE_COUNT = 0;
    DICE_THROW_REPEAT = 0;
  }
  MatchEvents::PlaySound(SoundIds::SOUND_NO_MOVE);
  StartStep(DelayedAction());
}

void Player::MovePin(Pin* pin, int index) {
  if (!pin) return;
  if (pin->selector) pin->selector->SetActive(true);
  if (index >= 0)
    StartStep(DelayedPinAction(index));
  else
    StartStep(DelayedPinActionPin(pin));
}

void Player::PerformDiceAction(Action action) {
  // Whatever was still waiting is dropped before a branch starts its own step; two pending steps
  // could throw twice or hand the turn on twice.
  StopAllSteps();
  int rules = MatchSettings::GAME_MODE;
  switch (action) {
    case Action::ThrowAgain:
      if (isCPu) {
        StartStep(DelayedDice());
      } else {
        ShowGlow(true);
        // Only OnDiceClicked tests `ready`, so this is what lets a person tap the die again. The
        // CPU throws through DelayedDice, which does not look at it.
        ready = true;
      }
      break;
    case Action::EndTurn: {
      ShowGlow(false);
      // The count is copied before it is cleared because the test below still needs it. Sixes
      // replaced by the strength rule were already taken off it in RollTheDice.
      int sixes = DICE_SIX_REPEAT;
      DICE_SIX_REPEAT = 0;
      // The third six since the last end of a turn is lost. The turn's counters start again
      // from 0, as at every other end of a turn, so the next turn has its bonus and its tries.
      if (sixes == 3) {
        LostThrow(true);
        break;
      }
      // This call also fills movablePins, which FurthestMovablePin reads below, so it has to come
      // first. A count of 1 goes through GetFirstMovablePin instead, because a pin obliged to
      // leave the start is counted without being put in the list.
      int n = GetMovablePinsCount();
      if (n == 1) {
        int first = GetFirstMovablePin();
        MovePin(pins[static_cast<std::size_t>(first)], first);
      } else if (isCPu) {
        if (n >= 2)
          MovePin(FurthestMovablePin(), -1);
        else
          LostThrow(true);
      } else if (MarkPins(finalSide) == 0) {
        LostThrow(true);
      }
      break;
    }
    case Action::MarkPins: {
      // The call is needed for its side effect too: it sets lastHomePin, the pin that enters
      // below.
      int y = GetPinsAtYardCount();
      if (isCPu) {
        bool enter = y >= 1 && !HavePinOnStart() &&
                     (rules == 1 || rules == 2 || (rules == 3 && GetPinsCanEatCount() == 0));
        if (enter) {
          // The CPU always brings a pin in when it can, unless it is obliged to strike.
          MovePin(lastHomePin, -1);
          break;
        }
        int n = GetMovablePinsCount();
        if (n == 1) {
          int first = GetFirstMovablePin();
          MovePin(pins[static_cast<std::size_t>(first)], first);
        } else if (n >= 2) {
          MovePin(FurthestMovablePin(), -1);
        } else {
          // No pin can use the throw, so it weighs as three tries: RollTheDice has added 1 and
          // this adds 2. After a first throw the counter stands at 3, and the next throw passes 4
          // to the decision.
          DICE_THROW_REPEAT += 2;
          StartStep(DelayedDice());
        }
        break;
      }
      int n = GetMovablePinsCount();
      // On a six that could bring a pin in, GetMovablePinsCount returns 0 unless a strike is due,
      // even if other pins could advance. So under rule sets 2 and 3 a lone yard pin enters
      // without being offered as a choice.
      bool mustEnter = y == 1 && n == 0 && !HavePinOnStart() &&
                       (rules == 2 || (rules == 3 && GetPinsCanEatCount() == 0));
      if (mustEnter) {
        MovePin(lastHomePin, -1);
        break;
      }
      int m = MarkPins(finalSide);
      if (m == 1) {
        // GetFirstMovablePin never names a yard pin; a lone marked yard pin is taken as it is.
        auto marked =
            std::find_if(pins.begin(), pins.end(), [](const Pin* p) { return p->pinSelectable; });
        int index = marked != pins.end() && (*marked)->pinAtYard
                        ? static_cast<int>(marked - pins.begin())
                        : GetFirstMovablePin();
        MovePin(pins[static_cast<std::size_t>(index)], index);
      } else if (m == 0) {
        // Weighs the lost throw as three tries, as for the CPU, but the person has to tap for the
        // next one.
        DICE_THROW_REPEAT += 2;
        ready = true;
        ShowGlow(true);
      }
      break;
    }
    case Action::Continue:
    case Action::PlayerFinished:
      break;
  }
}

void Player::PerformPinAction(Action action) {
  StopAllSteps();
  switch (action) {
    case Action::Continue:
      // The next throw hands this count to DiceNextAction. DICE_THROW_REPEAT is left as it is,
      // since the turn goes on.
      PLAYER_MOVE_COUNT += 1;
      if (isCPu) {
        StartStep(DelayedDice());
      } else {
        ShowGlow(true);
        ready = true;
      }
      break;
    case Action::EndTurn:
      PLAYER_MOVE_COUNT = 0;
      DICE_THROW_REPEAT = 0;
      StartStep(SwitchPlayerDelayed());
      break;
    case Action::PlayerFinished:
      ShowGlow(false);
      // Set before SetPlace, which asks the manager for the number of finished seats. It also
      // makes TriggerGameEnd return early, so the seat does not take a second place when the match
      // ends.
      PLAYER_FINISHED = true;
      SetPlace();
      PLAYER_MOVE_COUNT = 0;
      DICE_THROW_REPEAT = 0;
      RaiseSwitchPlayer();
      break;
    case Action::MarkPins:
    case Action::ThrowAgain:
      break;
  }
}

void Player::RaiseSwitchPlayer() {
  // The next seat is worked out from ACTIVE_PLAYER at the moment the event is raised, after any
  // pause, and not from this seat's own playerId.
  MatchEvents::TriggerSwitchPlayer(GetNextPlayer(PlayersManager::ACTIVE_PLAYER));
}

engine::Step Player::DelayedPinAction(int index) {
  co_await engine::WaitSeconds{pauseSmall};
  ChoosePin(pins[static_cast<std::size_t>(index)]);
}

engine::Step Player::DelayedPinActionPin(Pin* pin) {
  co_await engine::WaitSeconds{pauseSmall};
  ChoosePin(pin);
}

// Both delayed pin steps end here. For a person without automatic moves no further step is
// started: the turn rests until the pin is tapped.
void Player::ChoosePin(Pin* pin) {
  pin->pinSelectable = true;
  if (isCPu || PlayersManager::AUTO_MOVE == 1)
    pin->PinClicked(true);
  else
    pin->SetTouchable(true);
}

engine::Step Player::DelayedDice() {
  co_await engine::WaitSeconds{pause};
  OnDiceClickedCPU();
}

engine::Step Player::DelayedAction() {
  co_await engine::WaitSeconds{pause};
  RaiseSwitchPlayer();
}

engine::Step Player::SwitchPlayerDelayed() {
  co_await engine::WaitSeconds{pauseSwitch};
  RaiseSwitchPlayer();
}

// The order is circular: with seats 1, 3, 4 playing, 1 gives 3 and 4 gives 1. A seat that is not
// in the list gives the first one, and an empty list gives the argument back.
int Player::GetNextPlayer(int activePlayer) const {
  const auto& order = PlayersManager::activePlayers;
  if (order.empty()) return activePlayer;
  auto it = std::find(order.begin(), order.end(), activePlayer);
  if (it == order.end() || std::next(it) == order.end()) return order.front();
  return *std::next(it);
}

void Player::SetPlace() {
  MatchEvents::PlaySound(SoundIds::SOUND_PLAYER_FINISHED);
  ShowDice(false);
  PLACE = pManager ? pManager->CalculateFinishedCount() : 0;
  WinnerManager* winners =
      gManager ? gManager->gameObject().GetComponent<WinnerManager>() : nullptr;
  if (winners) {
    winners->SetPlayerPlace(playerId, PLACE, HOME_PLAYER, isCPu);
    if (PLACE == 1) winners->SetWinner(playerName, playerId, HOME_PLAYER);
  }
  if (HOME_PLAYER) {
    int seats = PlayersManager::CURRENT_GAME_MODE;
    // With four seats only place 4 is a loss; places 2 and 3 change neither counter, though the
    // statistics are still saved.
    int lastPlace = seats == 2 ? 2 : seats == 3 ? 3 : 4;
    if (PLACE == 1)
      LocalStats::WIN = SaturatingAdd(LocalStats::WIN, 1);
    else if (PLACE == lastPlace)
      LocalStats::LOSE = SaturatingAdd(LocalStats::LOSE, 1);
    LocalStats::SaveLocalStats();
  }
}

void Player::SetAvatar(const engine::Handle<engine::Sprite>& s) {
  for (engine::Image* image : {avatarGame, avatarMode}) {
    if (!image) continue;
    image->sprite = s;
    image->SetAllDirty();
  }
  // The avatar pin design shows the seat's avatar, so a new avatar goes onto the pins at once;
  // the design in use is the shop's.
  MatchEvents::onAvatarShown.Raise(this);
}

void Player::SetPinAvatar() {
  if (pManager) pManager->SetPinAvatars(playerId);
}

void Player::ClearPinAvatars() {
  if (pManager) pManager->ClearPinAvatars();
}

void Player::TriggerGameEnd() {
  // A seat that has finished keeps the place it took. Only seats still playing go on to take one
  // now.
  if (PLAYER_FINISHED) return;
  PLAYER_FINISHED = true;
  SIX_ROLLS_COUNT = 0;
  SetPlace();
  StopAllSteps();
  if (WinnerManager* winners =
          gManager ? gManager->gameObject().GetComponent<WinnerManager>() : nullptr) {
    winners->ShowWinner();
  }
}

// Leaving takes no place and touches no statistics; it only makes sure that no waiting step
// carries the match on.
void Player::TriggerGameLeaved() {
  SIX_ROLLS_COUNT = 0;
  StopAllSteps();
}

void Player::TriggerFlashSpeedOn() {
  if (!isCPu) return;
  FLASH_SPEED = true;
  SetWaits(true);
}

// Unlike switching on, this does not ask for a CPU seat. A person's seat has the normal waits
// anyway, and a seat that changed hands meanwhile gets them back.
void Player::TriggerFlashSpeedOff() {
  FLASH_SPEED = false;
  SetWaits(false);
}

}  // namespace brisquel
