#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisquel {

class AudioManager;
class UIManager;
class RemoteServicesManager;
class AdsManager;
class GameServicesManager;
class EquipmentManager;

/// The central application object: brings the app up (collaborators, stored settings, first-run
/// defaults, the initial equipment), follows the app into the background and back, and switches
/// the interface to the game when a match starts. One per run, on the object that carries the
/// other app-wide components.
class GameManager : public engine::Component {
 public:
  static inline GameManager* instance = nullptr;
  /// 0 = sound on, 1 = muted (stored with the same coding under "SoundState").
  static inline int soundOn = 1;
  static inline int coins = 0;
  static inline int GAME_MODE = 1;
  static inline int EQU_MODE = 0;
  static inline bool gamePaused = false;

  int firstRun = 0;
  float musicTime = 0.0f;
  AudioManager* audioManager = nullptr;
  UIManager* uiManager = nullptr;
  RemoteServicesManager* remoteServicesManager = nullptr;
  AdsManager* adsManager = nullptr;
  GameServicesManager* servicesManager = nullptr;
  EquipmentManager* equManager = nullptr;
  engine::GameObject* panelRateStart = nullptr;
  /// The rate prompt's custom event counter, loaded from "RateCounter".
  int rateCounter = 0;

  GameManager() { executionOrder = kLastToStart; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void Init();
  void LoadSettings();
  void SaveSettings();
  void UpdateUIValues(int coin);
  void LoadGameMode();
  void PauseBackgroundMusic(bool pause);
  void ReleaseMemory();
  void ResetUserSettings();

  AudioManager* GetAudioManager() const { return audioManager; }
  UIManager* GetUIManager() const { return uiManager; }
  GameServicesManager* GetGameServices() const { return servicesManager; }
  RemoteServicesManager* GetRemoteServices() const { return remoteServicesManager; }
  AdsManager* GetAdsManager() const { return adsManager; }
  void SetGameServices(GameServicesManager* services) { servicesManager = services; }
  void SetAdsManager(AdsManager* ads) { adsManager = ads; }

  /// The pin design granted on a first launch for a language index.
  static int FirstPinDesign(int languageIndex);
  static void ResetStatics();

  // The equipment component takes its reference to this object when it starts; the first-run
  // grant needs it, so this object starts after the others.
  static constexpr int kLastToStart = 1000;

 private:
  void ApplyFirstRunDefaults();
  void GrantInitialEquipment();
};

}  // namespace brisquel
