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
#include "shop/EquipmentManager.h"

namespace brisquel {

using engine::Prefs;

void GameManager::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  Init();
  LoadSettings();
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
  if (!uiManager) throw std::logic_error("No UIManager in the scene");
}

void GameManager::LoadSettings() {
  soundOn = Prefs::GetInt("SoundState");
  firstRun = Prefs::GetInt("FirstRun");
  coins = Prefs::GetInt("Coins");
  if (auto* music = audioManager ? audioManager->backgroundMusic : nullptr) {
    // The volume slider applies the stored loudness only when the interface starts; until then
    // the music must not sound at full volume.
    music->SetVolume(Prefs::GetFloat("MusicVolume"));
    if (soundOn != 0)
      music->Stop();
    else
      music->Play();
  }
  GAME_MODE = Prefs::GetInt("RULES");
  // Only rule sets 1 to 3 exist; under any other value a CPU seat could never bring a pin in.
  if (GAME_MODE < 1 || GAME_MODE > 3) GAME_MODE = 1;
  rateCounter = Prefs::GetInt("RateCounter");
  AudioManager::MUSIC_VOLUME = Prefs::GetFloat("MusicVolume");
  AudioManager::SFX_VOLUME = Prefs::GetFloat("SFXVolume");
  PanelOptions::safeIsOn = Prefs::GetInt("SafeOn");
  PanelOptions::rollThreeTimesIsOn = Prefs::GetInt("ROLL_THREE_TIMES");
  PlayersManager::AUTO_MOVE = Prefs::GetInt("AUTOMOVE");
  PanelOptions::LoadAccessibility();
  uiManager->UpdateUIValues(coins);
  LocalStats::SIX = Prefs::GetInt("SIX");
  LocalStats::EAT = Prefs::GetInt("EAT");
  LocalStats::EATEN = Prefs::GetInt("EATEN");
  LocalStats::WIN = Prefs::GetInt("WIN");
  LocalStats::LOSE = Prefs::GetInt("LOSE");
}

void GameManager::ApplyFirstRunDefaults() {
  SystemLanguage device = FlagsValues::FromLocale(engine::Application::DeviceLocale());
  Localization::selectedLanguage = FlagsValues::SystemLanguageToSelectedLanguage(device) - 1;
  coins = 0;
  GAME_MODE = 1;
  AudioManager::SFX_VOLUME = 0.75f;
  AudioManager::MUSIC_VOLUME = 0.75f;
  PanelOptions::safeIsOn = 1;
  Prefs::SetInt("PlayerOneIsOn", 1);
  Prefs::SetInt("PlayerTwoIsOn", 0);
  Prefs::SetInt("PlayerThreeIsOn", 1);
  Prefs::SetInt("PlayerFourIsOn", 0);
  Prefs::SetInt("TableStep", 0);
  AvatarController::avatar1state = 0;
  AvatarController::avatar2state = 0;
  AvatarController::avatar3state = 0;
  AvatarController::avatar4state = 0;
  SaveSettings();
}

void GameManager::Start() {
  if (firstRun != 0) return;
  GrantInitialEquipment();
  firstRun = 1;
  Prefs::SetInt("FirstRun", 1);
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
  Prefs::SetInt("SoundState", soundOn);
  Prefs::SetInt("FirstRun", firstRun);
  Prefs::SetInt("Coins", coins);
  Prefs::SetFloat("MusicVolume", AudioManager::MUSIC_VOLUME);
  Prefs::SetFloat("SFXVolume", AudioManager::SFX_VOLUME);
  Prefs::SetInt("SafeOn", PanelOptions::safeIsOn);
  Prefs::SetInt("AUTOMOVE", PlayersManager::AUTO_MOVE);
  Prefs::SetInt("ROLL_THREE_TIMES", PanelOptions::rollThreeTimesIsOn);
  PanelOptions::SaveAccessibility();
  Prefs::SetInt("SelectedLanguage", Localization::selectedLanguage);
  Prefs::SetInt("RULES", GAME_MODE);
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
    musicTime = music->time();
    music->Stop();
    music->gameObject().SetActive(false);
    return;
  }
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
  soundOn = 1;
  coins = 0;
  GAME_MODE = 1;
  EQU_MODE = 0;
  gamePaused = false;
}

}  // namespace brisquel
