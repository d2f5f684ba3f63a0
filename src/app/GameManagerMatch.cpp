// The central object's answers to the match: what the match asks of the interface, audio, ads,
// the shop's equipment and analytics arrives here as match events.
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/effects/DiceGlowHelper.h"
#include "engine/GameObject.h"
#include "rules/MatchEvents.h"
#include "rules/MatchSettings.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

// Subscribes the answers to the match. It depends on Awake having set instance first, and each
// binding made here holds this object, so it needs its counterpart in OnDisable.
void GameManager::OnEnable() {
  // A second central object is destroyed as it wakes; only the running game's answers.
  if (instance != this) return;
  MatchEvents::onSoundRequested += Bind<&GameManager::PlayMatchSound>(this);
  MatchEvents::onSeatsLoaded += Bind<&GameManager::ShowSeatsOn>(this);
  MatchEvents::onFlashOffered += Bind<&GameManager::OfferFlashSpeed>(this);
  MatchEvents::onMatchSetUp += Bind<&GameManager::LoadGameMode>(this);
  MatchEvents::onSeatPrepared += Bind<&GameManager::PrepareSeat>(this);
  MatchEvents::onPinShown += Bind<&GameManager::ShowPinDesign>(this);
  MatchEvents::onAvatarShown += Bind<&GameManager::ShowAvatarOnPins>(this);
  MatchEvents::onWinAwarded += Bind<&GameManager::CountWin>(this);
  MatchEvents::onLogEvent += Bind<&GameManager::LogMatchEvent>(this);
}

// Mirrors OnEnable line by line: a binding left behind would go on calling this object while it is
// inactive or after it is destroyed.
void GameManager::OnDisable() {
  MatchEvents::onSoundRequested -= Bind<&GameManager::PlayMatchSound>(this);
  MatchEvents::onSeatsLoaded -= Bind<&GameManager::ShowSeatsOn>(this);
  MatchEvents::onFlashOffered -= Bind<&GameManager::OfferFlashSpeed>(this);
  MatchEvents::onMatchSetUp -= Bind<&GameManager::LoadGameMode>(this);
  MatchEvents::onSeatPrepared -= Bind<&GameManager::PrepareSeat>(this);
  MatchEvents::onPinShown -= Bind<&GameManager::ShowPinDesign>(this);
  MatchEvents::onAvatarShown -= Bind<&GameManager::ShowAvatarOnPins>(this);
  MatchEvents::onWinAwarded -= Bind<&GameManager::CountWin>(this);
  MatchEvents::onLogEvent -= Bind<&GameManager::LogMatchEvent>(this);
}

void GameManager::PlayMatchSound(int sound) {
  if (audioManager) audioManager->Play(sound);
}

void GameManager::ShowSeatsOn() {
  if (!uiManager) return;
  // Players are numbered from one but enabledPlayers from zero, so entry 0 belongs to player one
  // and entry 3 to player four.
  uiManager->PlayerOneEnabledChanged(UIManager::enabledPlayers[0]);
  uiManager->PlayerTwoEnabledChanged(UIManager::enabledPlayers[1]);
  uiManager->PlayerThreeEnabledChanged(UIManager::enabledPlayers[2]);
  uiManager->PlayerFourEnabledChanged(UIManager::enabledPlayers[3]);
}

void GameManager::OfferFlashSpeed() {
  // The button, hidden by LoadGameMode at the match's start, appears only when a video is ready;
  // otherwise a video is requested and this offer shows nothing.
  if (AdsManager::rewardVideoReady) {
    if (uiManager && uiManager->buttonFlashVideo) uiManager->buttonFlashVideo->SetActive(true);
  } else if (adsManager) {
    adsManager->RequestRewardBasedVideo();
  }
}

void GameManager::PrepareSeat(Player* seat) {
  // The seat is used unchecked, so the event must carry a real one; the same holds for the pin in
  // ShowPinDesign.
  seat->SetDice(EquipmentManager::activeBall);
  DiceGlowHelper::firstRun = false;
}

void GameManager::ShowPinDesign(Pin* pin) {
  pin->SetPinSprite(EquipmentManager::activePin);
}

void GameManager::ShowAvatarOnPins(Player* seat) {
  // Only the avatar design takes the seat's avatar; with any other active design the pins are left
  // alone.
  if (EquipmentManager::activePin == EquipmentManager::kAvatarPinDesign && seat->pManager) {
    seat->pManager->SetPinAvatars(seat->playerId);
  }
}

void GameManager::CountWin() {
  // Raises the running value that LoadSettings filled from the store; this method does not write
  // it back.
  rateCounter += 1;
}

void GameManager::LogMatchEvent(std::string name) {
  RemoteServicesManager::LogEvent(name);
}

}  // namespace brisquel
