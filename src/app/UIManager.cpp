/*
 * Answers the menu and match buttons by switching panel objects on and off. Screens reached from
 * several places store a number for their opener, and the matching back method reads it to decide
 * what to show again. Quitting raises a process-wide flag that makes several openers return early
 * until the quit is canceled. Leaving a match, or opening the shop from one, sets the engine's
 * time scale to 0, so the ways back set it to 1 again. Sound and seat changes are also written to
 * the stored settings.
 */
#include "app/UIManager.h"

#include <utility>

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "app/GameManager.h"
#include "board/effects/FlashAnimator.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "services/GameServicesManager.h"
#include "services/RemoteServicesManager.h"
#include "settings/Settings.h"
#include "shop/AvatarsLoader.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using engine::Time;

void UIManager::Start() {
  // The sliders' handlers apply the volumes. A stored volume the slider already shows (0) would
  // not reach them and the music would play at full loudness, so they always hear the value.
  for (auto [slider, volume] : {std::pair{musicVolume, AudioManager::MUSIC_VOLUME},
                                std::pair{sfxVolume, AudioManager::SFX_VOLUME}}) {
    if (!slider) continue;
    slider->SetValueWithoutNotify(volume);
    // The value was set silently and is announced by hand, so the handlers run once whether or not
    // it differs from the one shown before.
    slider->onValueChanged.Invoke(slider->value());
  }
}

void UIManager::OnEnable() {
  EventManager::onGameEnd += Bind<&UIManager::OnGameEnd>(this);
}

// Takes off the handler that OnEnable added, so enabling the canvas again does not stack up a
// second call per event.
void UIManager::OnDisable() {
  EventManager::onGameEnd -= Bind<&UIManager::OnGameEnd>(this);
}

void UIManager::OnGameEnd() {
  engine::Log::Info("OnGameEnd");
}

void UIManager::Play() {
  if (gameQuit) return;
  ShowPanelPlayers(true);
  ShowPanelMain(false);
  RemoteServicesManager::LogEvent("PLAY_BUTTON");
}

void UIManager::BackFromPlayers() {
  ShowPanelPlayers(false);
  ShowPanelMain(true);
}

void UIManager::Options() {
  ShowPanelPlayers(false);
  Show(panelOptions, true);
  RemoteServicesManager::LogEvent("OPTIONS_BUTTON");
}

void UIManager::BackFromOptions() {
  Show(panelOptions, false);
  ShowPanelPlayers(true);
  if (gManager) gManager->SaveSettings();
}

// `from` is 0 for the main panel and 1 for the options. With any other value BackFromInfo closes
// the screen and opens nothing in its place.
void UIManager::Info(int from) {
  infoScreenFrom = from;
  if (gameQuit) return;
  ShowPanelInfo(true);
  ShowPanelMain(false);
  Show(panelOptions, false);
  RemoteServicesManager::LogEvent("INFO_OPEN");
}

void UIManager::BackFromInfo() {
  ShowPanelInfo(false);
  if (infoScreenFrom == 1)
    Show(panelOptions, true);
  else if (infoScreenFrom == 0)
    ShowPanelMain(true);
}

// `from` is 0 for the main panel and 1 for the players panel, the one BackFromLocalStats brings
// back.
void UIManager::LocalStats(int from) {
  statsScreenFrom = from;
  ShowPanelPlayers(false);
  ShowPanelMain(false);
  ShowPanelLocalStats(true);
}

void UIManager::BackFromLocalStats() {
  ShowPanelLocalStats(false);
  if (statsScreenFrom == 1)
    ShowPanelPlayers(true);
  else if (statsScreenFrom == 0)
    ShowPanelMain(true);
}

// `from` is 0 for the main panel, 1 for a running match and 2 for the players panel. Only a match
// needs the clock stopped, and the shop's contents are refreshed while its panel is not yet
// switched on.
void UIManager::Equipment(int from) {
  equipmentScreenFrom = from;
  if (from == 1) Time::timeScale = 0.0f;
  if (equManager) {
    equManager->LoadShopState();
    equManager->SetCurrentItemsInShop();
  }
  ReleaseMemory();
  ShowPanelEquipment(true);
  ShowPanelPlayers(false);
  ShowPanelMain(false);
  RemoteServicesManager::LogEvent("EQUIPMENT_OPEN");
}

// For a match (1) it is enough to restart the clock: Equipment left the game panel showing
// underneath, so there is no panel to bring back.
void UIManager::BackFromEquipment() {
  ShowPanelEquipment(false);
  if (equipmentScreenFrom == 0)
    ShowPanelMain(true);
  else if (equipmentScreenFrom == 1)
    Time::timeScale = 1.0f;
  else if (equipmentScreenFrom == 2)
    ShowPanelPlayers(true);
}

void UIManager::Flags() {
  if (gameQuit) return;
  // Without a language picker in the scene, hiding the options would leave an empty screen.
  if (!panelFlags) return;
  ReleaseMemory();
  ShowPanelFlags(true);
  Show(panelOptions, false);
  RemoteServicesManager::LogEvent("FLAGS_BUTTON");
}

void UIManager::BackFromPanelFlags() {
  ShowPanelFlags(false);
  Show(panelOptions, true);
}

void UIManager::ShowPanelAvatars(int forPlayer) {
  // Set before the panel is switched on, so code that runs on its activation already finds the
  // right seat.
  AvatarsLoader::forPlayer = forPlayer;
  Show(panelAvatars, true);
  ShowPanelPlayers(false);
}

void UIManager::BackFromAvatars() {
  Show(panelAvatars, false);
  ShowPanelPlayers(true);
}

void UIManager::RateUsStart() {
  Show(panelRateStart, true);
}

void UIManager::BackFromRateStart() {
  Show(panelRateStart, false);
}

void UIManager::Stats() {
  if (gameQuit) return;
  RemoteServicesManager::LogEvent("STATS_OPEN");
  GameServicesManager* services = gManager ? gManager->GetGameServices() : nullptr;
  if (!services) return;
  // A tap while signed out only asks for the sign-in. The score is posted and the leaderboard
  // shown by a tap made once signed in.
  if (services->IsSignedIn())
    services->PostScoreAndShowLeaderboard(GameManager::coins);
  else
    services->SignIn();
}

// Stops the clock while the question is open. LeavedGame and CancelLeaveGame are its two answers,
// and each must set the time scale back to 1 or the board would stay frozen.
void UIManager::LeaveGame() {
  Time::timeScale = 0.0f;
  Show(inGameBackButton, false);
  Show(panelLeave, true);
  RemoteServicesManager::LogEvent("LEAVE_GAME_BUTTON");
}

void UIManager::LeavedGame() {
  Show(panelGame, false);
  Show(panelLeave, false);
  ShowPanelPlayers(true);
  RemoteServicesManager::LogEvent("LEAVE_GAME_BUTTON");
  Time::timeScale = 1.0f;
  // Raised last, so listeners run with the panels already switched and the clock going again.
  EventManager::TriggerGameLeaved();
}

void UIManager::CancelLeaveGame() {
  Show(panelLeave, false);
  Show(inGameBackButton, true);
  Time::timeScale = 1.0f;
}

void UIManager::ShowMenu() {
  ReleaseMemory();
  Show(panelLeave, false);
  ShowPanelMain(true);
  ShowPanelGame(false);
  ShowPanelLocalStats(false);
  RemoteServicesManager::LogEvent("SHOW_MENU_BUTTON");
}

// The order matters: the old winners are cleared before the seats are set up for the new match.
void UIManager::PlayAgainClicked() {
  BackToPlayersPanel();
  engine::GameObject* app = gManager ? &gManager->gameObject() : nullptr;
  if (auto* players = app ? app->GetComponent<PlayersManager>() : nullptr) players->SetPlayers();
}

void UIManager::BackToPlayersPanel() {
  ShowPanelPlayers(true);
  Show(panelGame, false);
  // The rule managers are looked up on the GameManager's own object. Without a manager or the
  // component, the panels still switch and the reset is skipped.
  engine::GameObject* app = gManager ? &gManager->gameObject() : nullptr;
  if (auto* winners = app ? app->GetComponent<WinnerManager>() : nullptr) winners->ResetWinners();
}

void UIManager::FlashSpeedClicked() {
  // The animation ends by asking for the flash-speed video.
  if (GameManager* game = GameManager::instance) {
    if (auto* flash = game->gameObject().GetComponent<FlashAnimator>()) flash->FlashAnimate();
  }
  RemoteServicesManager::LogEvent("SPEED_VIDEO_AD_CLICKED");
}

void UIManager::Quit() {
  // While this is set, Play, Info, Flags and Stats do not open anything. QuitCanceled clears it
  // again.
  gameQuit = true;
  Show(mainButtonsHolder, false);
  ShowPanelConfirmQuit(true);
}

void UIManager::QuitConfirmed() {
  engine::Log::Info("Application.Quit");
  ShowPanelConfirmQuit(false);
  // Settings are saved before the engine is asked to quit, while the manager is still there to do
  // it.
  if (gManager) gManager->SaveSettings();
  engine::Application::Quit();
}

void UIManager::QuitCanceled() {
  engine::Log::Info("QuitCanceled");
  ShowPanelConfirmQuit(false);
  Show(mainButtonsHolder, true);
  gameQuit = false;
}

// On entry `soundOn` says what this tap will do, and it is flipped at the end for the next one.
// With 0, the icon becomes soundOff, the music's position is kept, its object is switched off and
// 1 is stored. The next tap finds 1, shows soundOn, resumes the music and stores 0.
void UIManager::Sound() {
  engine::AudioSource* music =
      gManager && gManager->audioManager ? gManager->audioManager->backgroundMusic : nullptr;
  if (GameManager::soundOn == 1) {
    if (buttonSoundGame) {
      buttonSoundGame->sprite = engine::Resources::LoadSprite("Sprites/soundOn");
      buttonSoundGame->SetAllDirty();
    }
    // In a paused game only the icon and the flag change. Otherwise the music goes on from the
    // position kept when it was switched off.
    if (!GameManager::gamePaused && music) {
      music->gameObject().SetActive(true);
      music->SetTime(gManager->musicTime);
      music->Play();
    }
    RemoteServicesManager::LogEvent("SOUND_ON");
  } else {
    if (buttonSoundGame) {
      buttonSoundGame->sprite = engine::Resources::LoadSprite("Sprites/soundOff");
      buttonSoundGame->SetAllDirty();
    }
    if (music) {
      // Read before the object is switched off, as this is the position the other branch resumes
      // from.
      gManager->musicTime = music->time();
      music->gameObject().SetActive(false);
    }
    RemoteServicesManager::LogEvent("SOUND_OFF");
  }
  GameManager::soundOn = GameManager::soundOn == 1 ? 0 : 1;
  if (gManager) gManager->SaveSettings();
}

// `seat` runs from 1 to 4, while the array is indexed from 0. The count is taken afresh from the
// array, so setting a seat to the value it already has cannot skew it. With seats 1 and 3 on, the
// count and game mode are 2 and the play button shows; switching seat 3 off gives 1 and hides it.
void UIManager::SeatToggled(int seat, bool on) {
  settings::kSeatOn.Set(seat, on ? 1 : 0);
  engine::Prefs::Save();
  enabledPlayers[static_cast<std::size_t>(seat - 1)] = on;
  enabledPlayersCount = 0;
  for (bool e : enabledPlayers) enabledPlayersCount += e ? 1 : 0;
  Show(playButton, enabledPlayersCount > 1);
  PlayersManager::CURRENT_GAME_MODE = enabledPlayersCount;
  // Until `soundReady` is set, a toggle is stored and counted without a sound.
  if (PlayersManager::soundReady && gManager && gManager->audioManager) {
    gManager->audioManager->Play(AudioManager::SOUND_AVATAR_SELECTED);
  }
}

// Counters on hidden panels are written too, so a panel opened later already shows this balance.
void UIManager::UpdateUIValues(int coins) {
  std::string text = std::to_string(coins);
  for (engine::Text* t :
       {textCoinsStart, textCoinsInfo, textCoinsEquipment, textCoinsPlayers, textCoinsStats,
        textCoinsGame, textCoinsFlags, textCoinsOptions, textCoinsAvatars}) {
    if (t) t->text = text;
  }
}

// The back button is switched on for either value of `show`, which undoes the hiding done by
// LeaveGame.
void UIManager::ShowPanelGame(bool show) {
  Show(panelGame, show);
  Show(inGameBackButton, true);
}

void UIManager::ReleaseMemory() {
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace brisquel
