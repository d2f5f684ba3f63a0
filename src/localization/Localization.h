#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
}

namespace brisquel {

/// The interface language: applies the stored language when it starts and a picked one from the
/// language picker, filling the main interface texts from the languages and rules tables. Lives
/// on the main interface; its texts are wired by the scene, and one that is not wired is skipped.
class Localization : public engine::Component {
 public:
  static constexpr const char* kLanguagesPath = "Localization/Language/languages";
  static constexpr const char* kRulesPath = "Localization/Language/rules";
  static constexpr const char* kBanglaFontPath = "Localization/Fonts/bangla";
  static constexpr const char* kHindiFontPath = "Localization/Fonts/hindi";
  static constexpr const char* kRegularFontPath = "Localization/Fonts/regular";

  static inline int selectedLanguage = 0;
  /// The columns of the current language's rules row: 1 the heading, 2 to 4 the rule sets.
  static inline std::vector<std::string> rulesTextParts;

  /// The fonts of the languages: Bengali, Hindi and every other one. `regular` is a chain of
  /// faces (Latin, Greek and Cyrillic, then Arabic, Hebrew, Thai and a Chinese, Japanese and
  /// Korean face); the languages written with Chinese characters or Hangul take the chain that
  /// ends in their own face (RegularFontPath). Loaded by path when the scene assigns none.
  engine::Handle<engine::Font> bangla;
  engine::Handle<engine::Font> hindi;
  engine::Handle<engine::Font> regular;

  engine::Text* gameTitleTextQuit = nullptr;
  engine::Text* gameLeaveText = nullptr;
  engine::Text* languageText = nullptr;
  engine::Text* equipmentText = nullptr;
  engine::Text* infoText = nullptr;
  engine::Text* quitGameText = nullptr;
  engine::Text* modeText = nullptr;
  engine::Text* optionsText = nullptr;
  engine::Text* musicVolume = nullptr;
  engine::Text* sfxVolume = nullptr;
  engine::Text* autoMove = nullptr;
  engine::Text* rulesTypeText = nullptr;
  engine::Text* rulesText = nullptr;
  engine::Text* privacyPolicyText = nullptr;

  /// The two tables and their rows as last loaded.
  engine::Handle<engine::TextAsset> languages;
  engine::Handle<engine::TextAsset> rules;
  std::vector<std::string> translation;
  std::vector<std::string> translationRules;

  void Start() override;
  /// A flag button of the picker: its name is a six-character prefix and the 1-based language
  /// number. A name without a number changes nothing.
  void OnClicked(const engine::Button& button);
  /// Applies a language to the interface texts, stores it and reports it.
  void UpdateUI(int selectedLang);
  /// Sets the font of `selectedLanguage` (FontFor) on the interface texts, `rulesTypeText` aside.
  void SetFont(int selectedLanguage);
  /// The font a language's texts are set in: `bangla` for 2, `hindi` for 12, else the regular
  /// chain for that language.
  engine::Handle<engine::Font> FontFor(int language);

  /// The resource path of the regular chain that fits a language: Simplified Chinese for cn,
  /// Traditional (Hong Kong) for hk, Japanese for jp and Korean for kr, the plain one otherwise.
  static std::string RegularFontPath(int language);
  /// The resource path of FontFor's font, for panels that set their texts themselves.
  static std::string FontPath(int language);
  /// Hebrew (15), Arabic (29) and Urdu (34): their texts read from right to left.
  static bool IsRightToLeft(int language) {
    return language == 15 || language == 29 || language == 34;
  }
  /// Shows `shaped` on `text` as the Arabic-script shaper made it: drawn as it stands, right to
  /// left.
  static void ShowShaped(engine::Text& text, std::string shaped);

  /// Shows the heading and the description of rule set `gameMode` (1 to 3) from
  /// `rulesTextParts`; any other rule set changes neither text. False when the row lacks the
  /// columns, in which case only what was already assigned has changed.
  static bool ApplyRuleTexts(int gameMode, engine::Text* heading, engine::Text* description);

  static void ResetStatics() {
    selectedLanguage = 0;
    rulesTextParts.clear();
  }

 private:
  // Fills the texts; stops quietly at the first missing table, row or column.
  void ApplyTables();
  // The texts the right-to-left languages pass through the shaper, in that order.
  std::vector<engine::Text*> ShapedTexts() const;
};

}  // namespace brisquel
