#include "localization/Localization.h"

#include <charconv>
#include <utility>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "localization/FlagsValues.h"
#include "localization/TextTable.h"
#include "localization/UiText.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

// Start, not activation: on a first launch the central object derives the language from the
// device in its creation step, which must come first.
void Localization::Start() {
  selectedLanguage = engine::Prefs::GetInt("SelectedLanguage");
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
  GameManager* game = GameManager::instance;
  if (game && game->audioManager) game->audioManager->Play(AudioManager::SOUND_AVATAR_SELECTED);
}

void Localization::UpdateUI(int selectedLang) {
  selectedLanguage = selectedLang;
  ApplyTables();
  // The languages table's texts may stop at a missing column; the captions have their own table.
  UiText::ApplyAll(gameObject());
  engine::Resources::UnloadUnusedAssets();
  engine::Prefs::SetInt("SelectedLanguage", selectedLanguage);
  engine::Prefs::Save();
  engine::Log::Info("SELECTED LANGUAGE: " + std::to_string(selectedLanguage));
  GameManager* game = GameManager::instance;
  if (game && game->GetRemoteServices()) {
    RemoteServicesManager::LogEvent("SELECTED_LANGUAGE_" +
                                    FlagsValues::SelectedLanguageToCountryCode(selectedLanguage));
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
  if (!ApplyRuleTexts(GameManager::GAME_MODE, rulesTypeText, rulesText)) return;

  const std::pair<std::size_t, engine::Text*> kTexts[] = {
      {2, languageText}, {4, equipmentText}, {5, infoText},     {6, quitGameText},
      {7, modeText},     {8, optionsText},   {12, musicVolume}, {13, sfxVolume},
      {14, autoMove},    {16, gameLeaveText}};
  for (auto [column, text] : kTexts) {
    if (column >= columns.size()) return;
    if (text) text->text = columns[column];
  }
  constexpr std::size_t kPrivacyColumn = 17;
  if (kPrivacyColumn >= columns.size()) return;
  if (privacyPolicyText) privacyPolicyText->text = TextTable::ToUpper(columns[kPrivacyColumn]);
}

}  // namespace brisquel
