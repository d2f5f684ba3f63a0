#pragma once

#include <string>
#include <utility>
#include <vector>

#include "board/BoardSettings.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace brisquel {

class GameManager;

/// The options panel: the rule set, the three game options, the flag of the current language and
/// the privacy-policy button. It fills its controls from the current settings each time the panel
/// is shown and writes every change into the state the rest of the game reads; the settings store
/// receives them when the panel is left. Lives on the options panel. The two volume sliders are
/// the UIManager's; their handlers are here.
class PanelOptions : public engine::Component {
 public:
  static constexpr const char* kFlagsPath = "Sprites/Flags/";

  /// 1 when the safe-fields option is on (stored under "SafeOn").
  static inline int safeIsOn = 0;
  /// 1 when the roll-three-times option is on (stored under "ROLL_THREE_TIMES").
  static inline int rollThreeTimesIsOn = 0;
  /// 1 when each seat's pins and corner carry a symbol of their own beside the colour (stored
  /// under "ShapesOn").
  static inline int& shapesIsOn = BoardSettings::shapesIsOn;
  /// 1 when the board and the corners turn without animation and the lightning, the camera flash
  /// and the fireworks' flashing are left out (stored under "ReducedMotion").
  static inline int& reducedMotionIsOn = BoardSettings::reducedMotionIsOn;

  engine::Toggle* safeOn = nullptr;
  engine::Toggle* rollThreeTimes = nullptr;
  engine::Toggle* autoMove = nullptr;
  engine::Toggle* shapesOn = nullptr;
  engine::Toggle* reducedMotion = nullptr;
  /// Whole numbers 1 to 3: the rule set.
  engine::Slider* gameModeSlider = nullptr;
  engine::Text* rulesTypeText = nullptr;
  engine::Text* rulesText = nullptr;
  engine::Image* flag = nullptr;
  engine::GameObject* privacyPolicyObj = nullptr;
  GameManager* gManager = nullptr;
  /// Labels whose words come from the interface texts table, by key; the language may have
  /// changed while the panel was hidden, so they are filled each time it is shown.
  std::vector<std::pair<engine::Text*, std::string>> uiTexts;

  /// The panel is shown: flag, toggles, rule set and privacy button from the current settings.
  void OnEnable() override;

  void SafeOnValueChanged(bool on);
  void RollThreeTimesValueChanged(bool on);
  void AutoMoveOnValueChanged(bool isOn);
  /// Shows or hides the seats' symbols on the board at once.
  void ShapesOnValueChanged(bool on);
  void ReducedMotionValueChanged(bool on);
  /// Music volume, 0 to 1, applied to the music source at once.
  void SliderMusicOnValueChanged(float value);
  /// Effects volume, 0 to 1, heard from the next effect on.
  void SliderSFXOnValueChanged(float value);
  /// The rule set: the value truncated. Only 1 to 3 are rule sets; any other value changes
  /// nothing.
  void SliderGameModeValueChanged(float value);
  /// Opens the privacy-policy address.
  void ShowPrivacyPolicy();

  /// The two options for colour-blind and motion-sensitive players, from the store and into it
  /// (saved with the other options).
  static void LoadAccessibility();
  static void SaveAccessibility();

  static void ResetStatics() { safeIsOn = rollThreeTimesIsOn = shapesIsOn = reducedMotionIsOn = 0; }

 private:
  GameManager* Game() const;
  void LogEvent(const char* name) const;
  void ShowFlag();
};

}  // namespace brisquel
