#include "localization/Localization.h"

#include <charconv>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "localization/ArabicSupport.h"
#include "localization/FlagsValues.h"
#include "localization/TextTable.h"
#include "localization/UiText.h"
#include "rules/MatchSettings.h"
#include "services/CentralObject.h"
#include "services/RemoteServicesManager.h"
#include "services/SoundPlayer.h"
#include "settings/Settings.h"

namespace brisquel {

// Start, not activation: on a first launch the central object derives the language from the
// device in its creation step, which must come first.
void Localization::Start() {
  selectedLanguage = settings::kSelectedLanguage.Get();
  UpdateUI(selectedLanguage);
}

void Localization::OnClicked(const engine::Button& button) {
  const std::string& name = button.gameObject().name;
  constexpr std::size_t kPrefix = 6;
  if (name.size() <= kPrefix) return;
  int number = 0;
  const char* first = name.data() + kPrefix;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc{} || end != last) return;
  selectedLanguage = number - 1;
  UpdateUI(number - 1);
  CentralObject* game = CentralObject::Instance();
  if (SoundPlayer* sounds = game ? game->Sounds() : nullptr) {
    sounds->Play(SoundPlayer::SOUND_AVATAR_SELECTED);
  }
}

void Localization::UpdateUI(int selectedLang) {
  selectedLanguage = selectedLang;
  ApplyTables();
  bool rightToLeft = IsRightToLeft(selectedLanguage);
  // The languages table's texts may stop at a missing column; the captions have their own table
  // (and take the language's font and direction with their text).
  UiText::ApplyAll(gameObject());
  engine::Resources::UnloadUnusedAssets();
  settings::kSelectedLanguage.Set(selectedLanguage);
  engine::Prefs::Save();
  for (engine::Text* text : ShapedTexts()) {
    if (!text) continue;
    // A text the shaper already turned (kept from before, as a table failed) is not turned back.
    if (rightToLeft && !text->displayOrder) {
      ShowShaped(*text, ArabicSupport::Fix(text->text, true));
    } else if (!text->displayOrder) {
      text->rtl = rightToLeft;
    }
  }
  for (engine::Text* text : {rulesTypeText, rulesText}) {
    if (text) text->rtl = rightToLeft;
  }
  engine::Log::Info("SELECTED LANGUAGE: " + std::to_string(selectedLanguage));
  CentralObject* game = CentralObject::Instance();
  if (game && game->GetRemoteServices()) {
    RemoteServicesManager::LogEvent("SELECTED_LANGUAGE_" +
                                    FlagsValues::SelectedLanguageToCountryCode(selectedLanguage));
  }
}

std::vector<engine::Text*> Localization::ShapedTexts() const {
  return {languageText, equipmentText, infoText, quitGameText,  modeText,         optionsText,
          musicVolume,  sfxVolume,     autoMove, gameLeaveText, privacyPolicyText};
}

void Localization::ShowShaped(engine::Text& text, std::string shaped) {
  text.text = std::move(shaped);
  text.displayOrder = true;
  text.rtl = true;
}

std::string Localization::RegularFontPath(int language) {
  switch (language) {
    case 4:
      return std::string(kRegularFontPath) + "-cn";
    case 13:
      return std::string(kRegularFontPath) + "-hk";
    case 17:
      return std::string(kRegularFontPath) + "-jp";
    case 19:
      return std::string(kRegularFontPath) + "-kr";
    default:
      return kRegularFontPath;
  }
}

std::string Localization::FontPath(int language) {
  if (language == 2) return kBanglaFontPath;
  if (language == 12) return kHindiFontPath;
  return RegularFontPath(language);
}

engine::Handle<engine::Font> Localization::FontFor(int language) {
  auto loaded = [language](engine::Handle<engine::Font>& font) {
    if (!font) font = engine::Resources::LoadFont(FontPath(language));
    return font;
  };
  if (language == 2) return loaded(bangla);
  if (language == 12) return loaded(hindi);
  // The plain chain stays in `regular`; a language with a face of its own takes its chain from
  // the resource loader, which keeps it while a text holds it.
  if (RegularFontPath(language) == kRegularFontPath) return loaded(regular);
  return engine::Resources::LoadFont(RegularFontPath(language));
}

void Localization::SetFont(int language) {
  engine::Handle<engine::Font> font = FontFor(language);
  for (engine::Text* text :
       {gameTitleTextQuit, gameLeaveText, languageText, equipmentText, infoText, quitGameText,
        modeText, optionsText, rulesText, musicVolume, sfxVolume, autoMove, privacyPolicyText}) {
    if (text) text->font = font;
  }
}

bool Localization::ApplyRuleTexts(int gameMode, engine::Text* heading, engine::Text* description) {
  if (gameMode < 1 || gameMode > 3) return true;
  if (rulesTextParts.size() < 2) return false;
  auto shown = TextTable::DropLast(rulesTextParts[1]);
  if (!shown) return false;
  if (heading) heading->text = *shown;
  auto column = static_cast<std::size_t>(gameMode) + 1;
  if (rulesTextParts.size() <= column) return false;
  if (description) description->text = rulesTextParts[column];
  return true;
}

void Localization::ApplyTables() {
  languages = engine::Resources::LoadText(kLanguagesPath);
  rules = engine::Resources::LoadText(kRulesPath);
  if (!languages) return;
  translation = TextTable::SplitRows(languages->text);
  if (!rules) return;
  translationRules = TextTable::SplitRows(rules->text);

  // Row 0 of both tables is their header: a negative index has no row, rather than showing it.
  if (selectedLanguage < 0) return;
  auto row = static_cast<std::size_t>(selectedLanguage) + 1;
  if (row >= translation.size()) return;
  std::vector<std::string> columns = TextTable::SplitColumns(translation[row]);
  if (row >= translationRules.size()) return;
  rulesTextParts = TextTable::SplitColumns(translationRules[row]);
  if (!ApplyRuleTexts(MatchSettings::GAME_MODE, rulesTypeText, rulesText)) return;
  SetFont(selectedLanguage);

  // What the tables assign is in reading order until the shaper turns it.
  auto assign = [](engine::Text* text, std::string value) {
    if (!text) return;
    text->text = std::move(value);
    text->displayOrder = false;
  };
  const std::pair<std::size_t, engine::Text*> kTexts[] = {
      {2, languageText}, {4, equipmentText}, {5, infoText},     {6, quitGameText},
      {7, modeText},     {8, optionsText},   {12, musicVolume}, {13, sfxVolume},
      {14, autoMove},    {16, gameLeaveText}};
  for (auto [column, text] : kTexts) {
    if (column >= columns.size()) return;
    assign(text, columns[column]);
  }
  constexpr std::size_t kPrivacyColumn = 17;
  if (kPrivacyColumn >= columns.size()) return;
  assign(privacyPolicyText, TextTable::ToUpper(columns[kPrivacyColumn]));
}

}  // namespace brisquel
