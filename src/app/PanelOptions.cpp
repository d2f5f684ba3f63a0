#include "app/PanelOptions.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/SeatShapes.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localization/FlagsValues.h"
#include "localization/Localization.h"
#include "localization/UiTexts.h"
#include "rules/PlayersManager.h"
#include "services/RemoteServicesManager.h"
#include "settings/Settings.h"

namespace brisquel {

GameManager* PanelOptions::Game() const {
  return gManager ? gManager : GameManager::instance;
}

void PanelOptions::LogEvent(const char* name) const {
  GameManager* game = Game();
  if (game && game->GetRemoteServices()) RemoteServicesManager::LogEvent(name);
}

void PanelOptions::OnEnable() {
  ShowFlag();
  for (auto& [text, key] : uiTexts) {
    if (text) UiTexts::Apply(*text, key);
  }
  // Filling the controls only shows what is stored: it must not report the options as chosen
  // again, so the handlers (and their analytics events) stay silent here.
  if (safeOn) safeOn->SetIsOnWithoutNotify(safeIsOn == 1);
  if (rollThreeTimes) rollThreeTimes->SetIsOnWithoutNotify(rollThreeTimesIsOn == 1);
  if (autoMove) autoMove->SetIsOnWithoutNotify(PlayersManager::AUTO_MOVE == 1);
  if (shapesOn) shapesOn->SetIsOnWithoutNotify(shapesIsOn == 1);
  if (reducedMotion) reducedMotion->SetIsOnWithoutNotify(reducedMotionIsOn == 1);
  if (gameModeSlider)
    gameModeSlider->SetValueWithoutNotify(static_cast<float>(GameManager::GAME_MODE));
  // The texts follow the rule set even when the slider already stood there (after a change of
  // language, say).
  Localization::ApplyRuleTexts(GameManager::GAME_MODE, rulesTypeText, rulesText);
  if (privacyPolicyObj) privacyPolicyObj->SetActive(RemoteServicesManager::ShowPrivacyPolicyButton);
}

void PanelOptions::ShowFlag() {
  if (!flag) return;
  auto sprite = engine::Resources::LoadSprite(
      kFlagsPath + FlagsValues::SelectedLanguageToCountryCode(Localization::selectedLanguage));
  // A missing picture leaves the flag that was shown.
  if (!sprite) return;
  flag->sprite = sprite;
  flag->SetAllDirty();
}

void PanelOptions::SafeOnValueChanged(bool on) {
  safeIsOn = on ? 1 : 0;
  LogEvent(on ? "SAFE_FIELDS_ON" : "SAFE_FIELDS_OFF");
}

void PanelOptions::RollThreeTimesValueChanged(bool on) {
  rollThreeTimesIsOn = on ? 1 : 0;
  LogEvent(on ? "ROLL_THREE_TIMES_ON" : "ROLL_THREE_TIMES_OFF");
}

void PanelOptions::AutoMoveOnValueChanged(bool isOn) {
  PlayersManager::AUTO_MOVE = isOn ? 1 : 0;
  LogEvent(isOn ? "AUTO_MOVE_ON" : "AUTO_MOVE_OFF");
}

void PanelOptions::ShapesOnValueChanged(bool on) {
  shapesIsOn = on ? 1 : 0;
  GameManager* game = GameManager::instance;
  UIManager* ui = game ? game->uiManager : nullptr;
  SeatShapes::Refresh(ui ? ui->panelGame : nullptr);
}

void PanelOptions::ReducedMotionValueChanged(bool on) {
  reducedMotionIsOn = on ? 1 : 0;
}

void PanelOptions::LoadAccessibility() {
  // Anything but 1 is off: an odd stored value must not switch an option on.
  shapesIsOn = settings::kShapesOn.Get() == 1 ? 1 : 0;
  reducedMotionIsOn = settings::kReducedMotion.Get() == 1 ? 1 : 0;
}

void PanelOptions::SaveAccessibility() {
  settings::kShapesOn.Set(shapesIsOn);
  settings::kReducedMotion.Set(reducedMotionIsOn);
}

void PanelOptions::SliderMusicOnValueChanged(float value) {
  AudioManager::MUSIC_VOLUME = value;
  GameManager* game = Game();
  AudioManager* audio = game ? game->GetAudioManager() : nullptr;
  if (engine::AudioSource* music = audio ? audio->GetBackgroundAudio() : nullptr) {
    music->SetVolume(value);
  }
}

void PanelOptions::SliderSFXOnValueChanged(float value) {
  AudioManager::SFX_VOLUME = value;
}

void PanelOptions::SliderGameModeValueChanged(float value) {
  // The slider gives only 1 to 3; anything else would leave a match that can never end (and
  // truncating a value beyond an int is undefined), so it is not taken.
  if (!(value >= 1.0f && value < 4.0f)) return;
  GameManager::GAME_MODE = static_cast<int>(value);
  Localization::ApplyRuleTexts(GameManager::GAME_MODE, rulesTypeText, rulesText);
}

void PanelOptions::ShowPrivacyPolicy() {
  engine::Application::OpenURL(RemoteServicesManager::PrivacyPolicyURL);
}

}  // namespace brisquel
