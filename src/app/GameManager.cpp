/*
 * Takes the application from stored settings to a running interface and keeps the two in step
 * afterwards. Awake claims the single instance, finds the collaborators, reads the store into
 * static values shared with other classes and, on a first launch, replaces many of them with
 * defaults; Start later grants the initial equipment and marks the first run as done. Init has to
 * come before LoadSettings, which uses the audio and interface pointers it finds. Other methods
 * store the settings, open the game panel and pause or resume the music.
 */
#include "app/GameManager.h"

#include <stdexcept>

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "app/PanelGameUnloader.h"
#include "app/PanelOptions.h"
#include "app/UIManager.h"
#include "board/AvatarController.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "localization/FlagsValues.h"
#include "localization/Localization.h"
#include "rules/LocalStats.h"
#include "rules/PlayersManager.h"
#include "services/RemoteServicesManager.h"
#include "settings/Settings.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using engine::Prefs;

void GameManager::Awake() {
  // A duplicate removes itself before touching any setting, and OnDestroy checks the pointer so
  // that its end does not clear the running one's instance.
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  Init();
  LoadSettings();
  // Runs after the load so that the defaults win over what was read; firstRun stays 0 until Start
  // has granted the equipment.
  if (firstRun == 0) ApplyFirstRunDefaults();
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Init() {
  audioManager = gameObject().GetComponent<AudioManager>();
  remoteServicesManager = gameObject().GetComponent<RemoteServicesManager>();
  if (!equManager) equManager = gameObject().GetComponent<EquipmentManager>();
  engine::GameObject* ui = scene().FindWithTag("UIManager");
  uiManager = ui ? ui->GetComponent<UIManager>() : nullptr;
  // Later code such as LoadSettings and SaveSettings uses uiManager unchecked, so startup stops
  // here without one.
  if (!uiManager) throw std::logic_error("No UIManager in the scene");
}

void GameManager::LoadSettings() {
  // A value outside its range reads as a fresh install's; say so once, where the store is read.
  settings::LogOutOfRange();
  soundOn = settings::kSoundState.Get();
  firstRun = settings::kFirstRun.Get();
  coins = settings::kCoins.Get();
  if (auto* music = audioManager ? audioManager->backgroundMusic : nullptr) {
    // The volume slider applies the stored loudness only when the interface starts; until then
    // the music must not sound at full volume.
    music->SetVolume(settings::kMusicVolume.Get());
    // soundOn is 0 when sound is on, so any other value stops the music.
    if (soundOn != 0)
      music->Stop();
    else
      music->Play();
  }
  GAME_MODE = settings::kRules.Get();
  // Absent, the key reads 0; only rule sets 1 to 3 exist, and under any other a CPU seat could
  // never bring a pin in.
  if (GAME_MODE < 1 || GAME_MODE > 3) GAME_MODE = 1;
  rateCounter = settings::kRateCounter.Get();
  AudioManager::MUSIC_VOLUME = settings::kMusicVolume.Get();
  AudioManager::SFX_VOLUME = settings::kSfxVolume.Get();
  PanelOptions::safeIsOn = settings::kSafeOn.Get();
  PanelOptions::rollThreeTimesIsOn = settings::kRollThreeTimes.Get();
  PlayersManager::AUTO_MOVE = settings::kAutoMove.Get();
  PanelOptions::LoadAccessibility();
  uiManager->UpdateUIValues(coins);
  LocalStats::SIX = settings::kSix.Get();
  LocalStats::EAT = settings::kEat.Get();
  LocalStats::EATEN = settings::kEaten.Get();
  LocalStats::WIN = settings::kWin.Get();
  LocalStats::LOSE = settings::kLose.Get();
}

void GameManager::ApplyFirstRunDefaults() {
  SystemLanguage device = FlagsValues::FromLocale(engine::Application::DeviceLocale());
  // The index kept is one below the mapped value: 11 becomes 10, for which FirstPinDesign answers
  // 1.
  Localization::selectedLanguage = FlagsValues::SystemLanguageToSelectedLanguage(device) - 1;
  coins = 0;
  GAME_MODE = settings::kRules.FirstRun();
  AudioManager::SFX_VOLUME = settings::kSfxVolume.FirstRun();
  AudioManager::MUSIC_VOLUME = settings::kMusicVolume.FirstRun();
  PanelOptions::safeIsOn = settings::kSafeOn.FirstRun();
  for (int seat = 1; seat <= 4; ++seat)
    settings::kSeatOn.Set(seat, settings::kSeatOn.FirstRun(seat));
  settings::kTableStep.Set(settings::kTableStep.FirstRun());
  AvatarController::avatar1state = 0;
  AvatarController::avatar2state = 0;
  AvatarController::avatar3state = 0;
  AvatarController::avatar4state = 0;
  // Still writes firstRun as 0, so a launch that ends before Start is treated as a first run
  // again.
  SaveSettings();
}

void GameManager::Start() {
  if (firstRun != 0) return;
  GrantInitialEquipment();
  firstRun = 1;
  // Set only after the grant and saved at once, so the equipment is not granted again at the next
  // launch.
  settings::kFirstRun.Set(1);
  Prefs::Save();
}

int GameManager::FirstPinDesign(int languageIndex) {
  switch (languageIndex) {
    case 4:   // cn
    case 13:  // hk
      return 2;
    case 10:
      return 1;  // fr
    case 17:
      return 3;  // jp
    case 19:
      return 4;  // kr
    case 25:
      return 5;  // pl
    case 28:
      return 6;  // ru
    default:
      return 0;
  }
}

void GameManager::GrantInitialEquipment() {
  if (!equManager) return;
  // Relies on the language chosen in ApplyFirstRunDefaults, which runs in Awake and so before this
  // call from Start.
  int design = FirstPinDesign(Localization::selectedLanguage);
  EquipmentManager::pinPos = design;
  equManager->BuyPinConfirm(design);
  EquipmentManager::ballPos = 0;
  EquipmentManager::lanePos = 0;
  EquipmentManager::clubPos = 0;
  equManager->BuyBallConfirm(0);
  equManager->BuyLaneConfirm(0);
  equManager->BuyClubConfirm(0);
}

void GameManager::SaveSettings() {
  settings::kSoundState.Set(soundOn);
  settings::kFirstRun.Set(firstRun);
  settings::kCoins.Set(coins);
  settings::kMusicVolume.Set(AudioManager::MUSIC_VOLUME);
  settings::kSfxVolume.Set(AudioManager::SFX_VOLUME);
  settings::kSafeOn.Set(PanelOptions::safeIsOn);
  settings::kAutoMove.Set(PlayersManager::AUTO_MOVE);
  settings::kRollThreeTimes.Set(PanelOptions::rollThreeTimesIsOn);
  PanelOptions::SaveAccessibility();
  settings::kSelectedLanguage.Set(Localization::selectedLanguage);
  settings::kRules.Set(GAME_MODE);
  Prefs::Save();
  uiManager->UpdateUIValues(coins);
}

void GameManager::UpdateUIValues(int coin) {
  uiManager->UpdateUIValues(coin);
}

void GameManager::LoadGameMode() {
  if (uiManager->panelPlayers) uiManager->panelPlayers->SetActive(false);
  uiManager->ShowPanelGame(true);
  engine::Time::timeScale = 1.0f;
  if (uiManager->buttonFlashVideo) uiManager->buttonFlashVideo->SetActive(false);
  // Raised last, so that listeners find the game panel already shown and time running at normal
  // speed; MatchJournal begins its record on this event.
  EventManager::TriggerGameStart();
}

void GameManager::OnApplicationPause(bool paused) {
  gamePaused = paused;
  PauseBackgroundMusic(paused);
}

void GameManager::PauseBackgroundMusic(bool pause) {
  engine::AudioSource* music = audioManager ? audioManager->backgroundMusic : nullptr;
  if (!music) return;
  if (pause) {
    // Read before Stop because the resume below seeks back to it: music paused at 12.5 seconds
    // goes on from 12.5.
    musicTime = music->time();
    music->Stop();
    music->gameObject().SetActive(false);
    return;
  }
  // With sound switched off, the music object stays inactive after a pause.
  if (soundOn == 0 && music->enabled()) {
    music->gameObject().SetActive(true);
    music->SetTime(musicTime);
    music->Play();
  }
}

SoundPlayer* GameManager::Sounds() const {
  return audioManager;
}

engine::GameObject* GameManager::FlashVideoButton() const {
  return uiManager ? uiManager->buttonFlashVideo : nullptr;
}

const engine::Image* GameManager::MatchBackground() const {
  engine::GameObject* panel = uiManager ? uiManager->panelGame : nullptr;
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  auto* unloader = panel->GetComponent<PanelGameUnloader>();
  engine::Image* background = unloader ? unloader->panelBackground : nullptr;
  // The unloader's image comes first; without an unloader, or without an image in it, the panel's
  // own Image is used.
  return background ? background : panel->GetComponent<engine::Image>();
}

void GameManager::ReleaseMemory() {
  engine::Resources::UnloadUnusedAssets();
}

void GameManager::ResetUserSettings() {
  Prefs::DeleteAll();
  // The cleared store must outlast a crash or a kill, or the next launch would not be a first one.
  Prefs::Save();
}

void GameManager::ResetStatics() {
  instance = nullptr;
  // Sound counts as off until LoadSettings reads the stored state.
  soundOn = 1;
  coins = 0;
  GAME_MODE = 1;
  EQU_MODE = 0;
  gamePaused = false;
}

}  // namespace brisquel
