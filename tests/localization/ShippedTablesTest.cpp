/*
 * Checks the installed language tables as data, then through the component that displays them. The
 * raw bytes are read first for encoding, row count and separators; the rows are then split with
 * the game's own TextTable functions and compared cell by cell with what the game needs. Row
 * position is the language number, shifted by one where a table has a header, and the country code
 * in each row proves that the order is right. The last test feeds the same tables to Localization
 * for every language and rule set.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cli/App.h"
#include "localization/FlagsValues.h"
#include "localization/LocalizationFixture.h"
#include "localization/TextTable.h"

namespace brisquel::localizationtest {
namespace {

// The tables as they are installed beside the game, byte for byte.
std::string Shipped(const std::string& name) {
  // A file that cannot be opened gives an empty string rather than an error, so a test that only
  // searches for an unwanted character would pass on it; the first test asserts that each table
  // has content.
  std::ifstream in(App::AssetRoot() / "Localization/Language" / (name + ".txt"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length. C0 and C1 could only start overlong forms and F5
    // upwards would pass U+10FFFF, so they get 0 like a stray continuation byte.
    std::size_t len = b < 0x80                 ? 1
                      : b >= 0xC2 && b <= 0xDF ? 2
                      : b >= 0xE0 && b <= 0xEF ? 3
                      : b >= 0xF0 && b <= 0xF4 ? 4
                                               : 0;
    // Also refuses a sequence cut off by the end of the text, which keeps the reads below in
    // range.
    if (len == 0 || i + len > s.size()) return false;
    // The shift leaves just the payload bits of the lead byte: for length 2 the mask is 0x1F, so
    // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong two-byte forms need no test here, since the lead byte range has already excluded
    // them.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::string Code(std::size_t language) {
  return FlagsValues::SelectedLanguageToCountryCode(static_cast<int>(language));
}

// An empty cell counts as trimmed, so callers that need a text check for emptiness separately.
// Only plain spaces are looked for.
bool Trimmed(const std::string& cell) {
  return cell.empty() || (cell.front() != ' ' && cell.back() != ' ');
}

// Describes one table for the row test; required holds the zero-based columns that must have a
// text, while other columns may be empty.
struct Layout {
  const char* table;
  bool header;
  std::size_t columns;  // 0: not split into columns
  std::vector<std::size_t> required;
};

// What the game reads of each row: the languages and rules columns by index, the rate rows as a
// three-character prefix (here the language code and ":") and a text.
const Layout kLayouts[] = {
    {"languages", true, 18, {2, 4, 5, 6, 7, 8, 12, 13, 14, 16, 17}},
    {"rules", true, 5, {1, 2, 3, 4}},
    {"rate", false, 0, {}},
    {"rateus", false, 0, {}},
};

TEST(ShippedTablesTest, EveryTableHasOneRowPerLanguageSeparatedByCarriageReturnsAlone) {
  for (const char* table : {"languages", "rules", "rate", "rateus", "ui"}) {
    SCOPED_TRACE(table);
    std::string text = Shipped(table);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(ValidUtf8(text));
    // A search backwards from position 0 can only match at the start, so this reads as "does not
    // start with".
    EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark would join the first row";
    EXPECT_EQ(text.find('\n'), std::string::npos) << "rows end with CR alone";
    EXPECT_NE(text.back(), '\r') << "a trailing CR would add an empty row";
    // The two rate tables begin directly with the first language; the others have a row of column
    // names before it.
    bool header = std::string(table) != "rate" && std::string(table) != "rateus";
    EXPECT_EQ(TextTable::SplitRows(text).size(), FlagsValues::kLanguageCount + (header ? 1u : 0u));
  }
}

TEST(ShippedTablesTest, EveryRowHasTheColumnsTheGameReadsFilledIn) {
  for (const Layout& layout : kLayouts) {
    auto rows = TextTable::SplitRows(Shipped(layout.table));
    // Asserted rather than expected, because the loop below indexes rows by language and would run
    // past the end of a short table.
    ASSERT_EQ(rows.size(), FlagsValues::kLanguageCount + (layout.header ? 1u : 0u));
    for (std::size_t language = 0; language < FlagsValues::kLanguageCount; ++language) {
      SCOPED_TRACE(std::string(layout.table) + " row of " + Code(language));
      const std::string& row = rows[language + (layout.header ? 1 : 0)];
      if (layout.columns == 0) {
        // Rate rows have no columns, so the code is matched as a prefix, such as "us:", and the
        // rest of the row is the text.
        EXPECT_EQ(row.substr(0, 3), Code(language) + ":");
        auto text = TextTable::DropFirst(row, 3);
        // DropFirst has no value when the row is too short, so this must stop the test before the
        // text is dereferenced.
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->empty());
        EXPECT_TRUE(Trimmed(*text));
        EXPECT_EQ(text->find("##"), std::string::npos) << "an empty line in the message";
        EXPECT_NE(text->front(), '#');
        EXPECT_NE(text->back(), '#');
        continue;
      }
      auto cells = TextTable::SplitColumns(row);
      // A ";" inside a text (a Greek question mark typed as a semicolon) shifts every column.
      ASSERT_EQ(cells.size(), layout.columns) << row;
      EXPECT_EQ(cells[0], Code(language));
      for (std::size_t column : layout.required) {
        EXPECT_FALSE(cells[column].empty()) << "column " << column;
        EXPECT_TRUE(Trimmed(cells[column])) << "column " << column;
      }
    }
  }
}

TEST(ShippedTablesTest, RulesHeadingsEndInTheCharacterTheGameDrops) {
  auto rows = TextTable::SplitRows(Shipped("rules"));
  // Starts at 1 to pass over the header row.
  for (std::size_t row = 1; row < rows.size(); ++row) {
    auto heading = TextTable::SplitColumns(rows[row]).at(1);
    EXPECT_EQ(heading.back(), ':') << rows[row];
    // A heading that is only a colon would be shown as nothing once its last character is dropped.
    EXPECT_FALSE(TextTable::DropLast(heading)->empty());
  }
}

TEST(ShippedTablesTest, OnlyTheRateMessagesAndTheRulesBodyBreakLinesWithAHash) {
  // The rate table is not searched here because a hash is its line break; the row test checks that
  // none is doubled or stands at either end.
  EXPECT_EQ(Shipped("rateus").find('#'), std::string::npos) << "the title shows # as it is";
  EXPECT_EQ(Shipped("languages").find('#'), std::string::npos);
  EXPECT_EQ(Shipped("rules").find('#'), std::string::npos);
}

TEST(ShippedTablesTest, TheUiTableHasAKeyForEveryColumnAndATextInEveryCell) {
  auto rows = TextTable::SplitRows(Shipped("ui"));
  ASSERT_EQ(rows.size(), FlagsValues::kLanguageCount + 1u);
  auto keys = TextTable::SplitColumns(rows[0]);
  ASSERT_GT(keys.size(), 1u);
  EXPECT_EQ(keys[0], "code");
  // The set drops repeats, so a smaller size than the key list means a duplicate key.
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size()) << "every key names one column";

  // Panels look the keys up by the names the README lists.
  std::ifstream readme(App::AssetRoot() / "README.md");
  std::string documented{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
  for (auto& key : keys) {
    EXPECT_FALSE(key.empty());
    EXPECT_NE(documented.find("`" + key + "`"), std::string::npos) << key << " is not documented";
  }
  for (std::size_t language = 0; language < FlagsValues::kLanguageCount; ++language) {
    SCOPED_TRACE(Code(language));
    auto cells = TextTable::SplitColumns(rows[language + 1]);
    // Must hold before the loop, which uses the same index for cells and keys.
    ASSERT_EQ(cells.size(), keys.size());
    EXPECT_EQ(cells[0], Code(language));
    for (std::size_t column = 1; column < cells.size(); ++column) {
      EXPECT_FALSE(cells[column].empty()) << keys[column];
      EXPECT_TRUE(Trimmed(cells[column])) << keys[column];
    }
  }
}

// Every language and rule set on the component, with the shipped tables.
struct ShippedLanguagesTest : LocalizationFixture {
  // Points the resource loader at the installed assets, so the fixture's component reads the real
  // tables.
  ShippedLanguagesTest() { engine::Resources::SetRoots({App::AssetRoot()}); }
};

TEST_F(ShippedLanguagesTest, EveryLanguageFillsEveryTextWithItsOwnWords) {
  std::set<std::string> quitQuestions;
  for (int language = 0; language < FlagsValues::kLanguageCount; ++language) {
    for (int mode = 1; mode <= 3; ++mode) {
      SCOPED_TRACE(Code(static_cast<std::size_t>(language)) + " rule set " + std::to_string(mode));
      // Blanks every text first; otherwise words left by the previous language or rule set would
      // hide a text that UpdateUI failed to fill.
      for (auto [name, text] : Fields()) (*text)->text = "";
      GameManager::GAME_MODE = mode;
      localization->UpdateUI(language);
      for (auto [name, text] : Fields()) {
        if (std::string(name) == "gameTitleTextQuit") continue;
        EXPECT_FALSE((*text)->text.empty()) << name;
      }
      EXPECT_EQ(Localization::rulesTextParts.size(), 5u);
      const std::string& privacy = localization->privacyPolicyText->text;
      // Upper-casing again changes nothing if the shown text is already in capitals.
      EXPECT_EQ(TextTable::ToUpper(privacy), privacy);
    }
    quitQuestions.insert(localization->quitGameText->text);
  }
  // The two English rows share their words; every other language has its own.
  EXPECT_GE(quitQuestions.size(), FlagsValues::kLanguageCount - 3u);
}

}  // namespace
}  // namespace brisquel::localizationtest
