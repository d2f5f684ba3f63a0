#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "rules/MatchSettings.h"
#include "services/CentralObject.h"

namespace brisquel {

class AudioManager;
class UIManager;
class EquipmentManager;
class Pin;
class Player;

/// The central application object: brings the app up (collaborators, stored settings, first-run
/// defaults, the initial equipment), follows the app into the background and back, and switches
/// the interface to the game when a match starts, and answers what the match asks of the layers
/// above it (`MatchEvents`: sounds, the seats panel, the flash-speed offer, the equipment in use,
/// the rate counter, analytics). One per run, on the object that carries the other app-wide
/// components. The layers below see it as a `CentralObject`, which keeps the sound state, the
/// coins, the equipment mode and the service components.
class GameManager : public CentralObject {
 public:
  static inline GameManager* instance = nullptr;
  /// The rule set; the match reads it as `MatchSettings::GAME_MODE`.
  static inline int& GAME_MODE = MatchSettings::GAME_MODE;
  static inline bool gamePaused = false;

  int firstRun = 0;
  float musicTime = 0.0f;
  AudioManager* audioManager = nullptr;
  UIManager* uiManager = nullptr;
  EquipmentManager* equManager = nullptr;

  GameManager() {
    executionOrder = kLastToStart;
    instanceOf = []() -> CentralObject* { return instance; };
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void Init();
  void LoadSettings();
  void SaveSettings();
  void UpdateUIValues(int coin);
  void LoadGameMode();
  void PauseBackgroundMusic(bool pause) override;
  SoundPlayer* Sounds() const override;
  engine::GameObject* FlashVideoButton() const override;
  const engine::Image* MatchBackground() const override;
  void ReleaseMemory();
  void ResetUserSettings();

  AudioManager* GetAudioManager() const { return audioManager; }
  UIManager* GetUIManager() const { return uiManager; }

  /// The pin design granted on a first launch for a language index.
  static int FirstPinDesign(int languageIndex);
  static void ResetStatics();

  // The equipment component takes its reference to this object when it starts; the first-run
  // grant needs it, so this object starts after the others.
  static constexpr int kLastToStart = 1000;

 private:
  // What the match asks of the app, heard while this is the running game's central object.
  void PlayMatchSound(int sound);
  void ShowSeatsOn();
  void OfferFlashSpeed();
  void PrepareSeat(Player* seat);
  void ShowPinDesign(Pin* pin);
  void ShowAvatarOnPins(Player* seat);
  void CountWin();
  void LogMatchEvent(std::string name);

  void ApplyFirstRunDefaults();
  void GrantInitialEquipment();
};

}  // namespace brisquel
