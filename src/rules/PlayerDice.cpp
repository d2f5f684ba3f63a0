// The seat's die: preparing it for a match, a person's tap, the CPU's throw and the timed throw
// with the CPU strength rule.
#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rules/DiceReport.h"
#include "rules/LocalStats.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/SaturatingAdd.h"
#include "rules/SoundIds.h"

namespace brisquel {

void Player::Init() {
  // The die design in use is the shop's, the glow behind the die the board's.
  MatchEvents::onSeatPrepared.Raise(this);
  am = ActionManager{};
  SetWaits(false);
  SIX_ROLLS_COUNT = 0;
}

void Player::SetDice(int model) {
  std::string base = "Dices/diceModel" + std::to_string(model + 1);
  for (std::size_t k = 0; k < diceSides.size(); ++k) {
    diceSides[k] = engine::Resources::LoadSprite(base + "/dice/" + std::to_string(k + 1));
  }
  for (std::size_t i = 0; i < diceResults.size(); ++i) {
    diceResults[i] = engine::Resources::LoadSprite(base + "/diceResult/" + std::to_string(i + 1));
  }
  ShowDiceFace(diceResults[static_cast<std::size_t>(randomDiceSide)]);
  engine::Resources::UnloadUnusedAssets();
}

void Player::ShowDiceFace(const engine::Handle<engine::Sprite>& face) {
  if (!diceSprite) return;
  diceSprite->sprite = face;
  diceSprite->SetAllDirty();
}

void Player::SetDiceInteractable(bool interactable) {
  if (dice) dice->interactable = interactable;
}

void Player::OnDiceClicked() {
  if (!ready) return;
  if (isCPu && PlayersManager::firstDiceTouched) return;
  ready = false;
  if (pManager) pManager->ReportDecision({MatchDecision::Kind::Die, playerId, -1});
  BeginThrow();
  if (!PlayersManager::firstDiceTouched) {
    // The first throw of a match offers flash speed when a CPU seat plays.
    if (pManager && pManager->LoadFlashVideo()) {
      MatchEvents::onFlashOffered.Raise();
    }
    PlayersManager::firstDiceTouched = true;
  }
  if (PLAYER_FINISHED) return;
  SetDiceInteractable(false);
  StopAllSteps();
  StartStep(RollTheDice());
}

void Player::OnDiceClickedCPU() {
  BeginThrow();
  if (PLAYER_FINISHED) return;
  SetDiceInteractable(false);
  StopAllSteps();
  StartStep(RollTheDice());
}

void Player::BeginThrow() {
  if (!firstPlayerSet) {
    // The first die thrown in a match chooses the seat that begins.
    PlayersManager::ACTIVE_PLAYER = playerId;
    for (Player* other : PlayersManager::allPlayers) {
      if (other && other != this) other->ShowDice(false);
    }
    firstPlayerSet = true;
    ++tally.turns;
  }
  if (rotateTable) rotateTable->SetActive(false);
}

bool Player::ThrowSixOverride() const {
  if (SIX_ROLLS_COUNT < 2) return false;
  long long period = std::llabs(static_cast<long long>(AI_CONTROL));
  // A period of 1 would replace every six of a CPU seat after its first: it could never bring a
  // second pin out and the match would never end. It acts as 2, as the remote value does.
  if (period == 1) period = 2;
  if (period == 0 || SIX_ROLLS_COUNT % period != 0) return false;
  if (isCPu) return true;
  if (HOME_PLAYER) return false;
  return HOME_PLAYER_BOOST > 0;
}

engine::Step Player::RollTheDice() {
  ShowGlow(false);
  if (!FLASH_SPEED) MatchEvents::PlaySound(SoundIds::SOUND_DICE_ROLLING);
  co_await engine::WaitSecondsEach{&delay, static_cast<int>(diceSides.size()), [this](int i) {
                                     ShowDiceFace(diceSides[static_cast<std::size_t>(i)]);
                                   }};
  int r = engine::Random::Range(0, 6);
  randomDiceSide = r;
  finalSide = r + 1;
  ++tally.throws;
  bool replaced = false;
  if (finalSide == 6) {
    SIX_ROLLS_COUNT += 1;
    DICE_SIX_REPEAT += 1;
    ++tally.sixesDrawn;
    replaced = ThrowSixOverride();
    if (replaced) {
      r = engine::Random::Range(DICE_ONE_BLOCKED != 0 ? 1 : 0, 5);
      randomDiceSide = r;
      finalSide = r + 1;
      DICE_SIX_REPEAT -= 1;
    }
    // The six counts for the statistics even when the strength rule replaced it.
    if (HOME_PLAYER) {
      LocalStats::SIX = SaturatingAdd(LocalStats::SIX, 1);
      LocalStats::SaveLocalStats();
    }
    if (!replaced) MatchEvents::PlaySound(SoundIds::SOUND_ROLL_SIX);
  }
  if (finalSide == 6) ++tally.sixesShown;
  // The report keeps the die's own draw, so a fair die reads fair under the strength rule.
  if (DiceReport* report = Report()) {
    report->CountThrow(playerId, replaced ? 6 : finalSide, replaced);
  }
  DICE_THROW_REPEAT += 1;
  ShowDiceFace(diceResults[static_cast<std::size_t>(randomDiceSide)]);
  ActionManager::Action action = am.DiceNextAction(
      finalSide, DICE_THROW_REPEAT, GetPinsAtYardCount(), GetPinsFinalCount(), PLAYER_MOVE_COUNT);
  PerformDiceAction(action);
  SetDiceInteractable(true);
}

DiceReport* Player::Report() {
  // Looking it up walks the central object's components; a throw asks for it every time.
  if (!gManager) return DiceReport::Of(nullptr);
  if (diceReportOf != gManager) {
    diceReport = DiceReport::Of(gManager);
    diceReportOf = gManager;
  }
  return diceReport;
}

}  // namespace brisquel
