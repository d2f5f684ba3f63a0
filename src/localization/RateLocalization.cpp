/*
 * Puts the selected language's message and title on the rate panel, taking each from its table's
 * row at the language index. The tables are loaded on first use and shared by all instances
 * through static members. The message is set before the title, and right-to-left languages get a
 * final shaping pass over both texts.
 */
#include "localization/RateLocalization.h"

#include "engine/Resources.h"
#include "localization/ArabicSupport.h"
#include "localization/Localization.h"
#include "localization/TextTable.h"

namespace brisquel {

namespace {

// A failed load leaves `rows` unset, so the next showing tries again.
void LoadOnce(std::optional<std::vector<std::string>>& rows, const char* path) {
  if (rows) return;
  if (auto table = engine::Resources::LoadText(path)) rows = TextTable::SplitRows(table->text);
}

// The current language's row without its three leading characters (the row's language code).
std::optional<std::string> RowText(const std::optional<std::vector<std::string>>& rows,
                                   bool lineBreaks) {
  int index = Localization::selectedLanguage;
  if (!rows || index < 0 || static_cast<std::size_t>(index) >= rows->size()) return std::nullopt;
  std::string row = (*rows)[static_cast<std::size_t>(index)];
  // Rows are split at carriage returns, so a row cannot hold one itself; "#" marks the line break
  // instead.
  if (lineBreaks) row = TextTable::ReplaceAll(std::move(row), "#", "\r\n");
  return TextTable::DropFirst(row, 3);
}

}  // namespace

void RateLocalization::OnEnable() {
  LoadOnce(data, kMessagePath);
  LoadOnce(data1, kTitlePath);
  // A missing table or row keeps the panel's own texts, and stops before the title.
  int language = Localization::selectedLanguage;
  auto show = [language](engine::Text* text, std::string value) {
    if (!text) return;
    text->text = std::move(value);
    text->displayOrder = false;
    text->rtl = Localization::IsRightToLeft(language);
    text->font = engine::Resources::LoadFont(Localization::FontPath(language));
  };
  auto shownMessage = RowText(data, true);
  if (!shownMessage) return;
  show(message, *shownMessage);
  auto shownTitle = RowText(data1, false);
  if (!shownTitle) return;
  show(title, *shownTitle);
  if (!Localization::IsRightToLeft(language)) return;
  for (engine::Text* text : {title, message}) {
    // Shaping reads back the text that `show` has just assigned, so it has to come after both
    // assignments.
    if (text) Localization::ShowShaped(*text, ArabicSupport::Fix(text->text, true));
  }
}

}  // namespace brisquel
