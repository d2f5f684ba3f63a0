/*
 * Looks up interface texts by key and language in a text table and puts them on captions. The
 * header row turns the key into a column, the language picks the row, and Cell reads where they
 * meet. Get and Apply both go through Find for the selected language, so they share its fallback
 * and its line breaks.
 */
#include "localization/UiTexts.h"

#include <algorithm>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/TextTable.h"

namespace brisquel {

namespace {

// The cell of `row` in `column`, when the row exists and the cell is not empty.
std::optional<std::string> Cell(const std::vector<std::string>& rows, std::size_t row,
                                std::size_t column) {
  // Rows may be shorter than the header, so the column is checked against this row's own cells.
  if (row >= rows.size()) return std::nullopt;
  std::vector<std::string> cells = TextTable::SplitColumns(rows[row]);
  if (column >= cells.size() || cells[column].empty()) return std::nullopt;
  return cells[column];
}

}  // namespace

std::optional<std::string> UiTexts::Find(const std::string& key) {
  return Find(key, Localization::selectedLanguage);
}

std::optional<std::string> UiTexts::Find(const std::string& key, int language) {
  auto table = engine::Resources::LoadText(kPath);
  if (!table || key.empty()) return std::nullopt;
  std::vector<std::string> rows = TextTable::SplitRows(table->text);
  std::vector<std::string> keys = TextTable::SplitColumns(rows.front());
  // Column 0 is the language code, never a text.
  auto found = std::find(keys.begin() + 1, keys.end(), key);
  if (found == keys.end()) return std::nullopt;
  auto column = static_cast<std::size_t>(found - keys.begin());
  std::optional<std::string> text;
  // The header takes row 0, so language 2 reads row 3. A negative language, a missing row or an
  // empty cell leaves the text unset, and row 1 is tried next.
  if (language >= 0) text = Cell(rows, static_cast<std::size_t>(language) + 1, column);
  if (!text) text = Cell(rows, 1, column);
  if (!text) return std::nullopt;
  return TextTable::ReplaceAll(std::move(*text), "#", "\n");
}

std::string UiTexts::Get(const std::string& key) {
  return Find(key).value_or("");
}

bool UiTexts::Apply(engine::Text& text, const std::string& key) {
  auto found = Find(key);
  // Returning before the first write keeps the old text, direction and font together.
  if (!found) return false;
  int language = Localization::selectedLanguage;
  text.text = std::move(*found);
  text.displayOrder = false;
  text.rtl = Localization::IsRightToLeft(language);
  // If no font loads, the caption keeps its former font but still shows the new text.
  if (auto font = engine::Resources::LoadFont(Localization::FontPath(language))) text.font = font;
  return true;
}

}  // namespace brisquel
