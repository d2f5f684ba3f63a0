/*
 * Pins down the text functions that the language tables rely on: splitting into rows and columns,
 * dropping characters at either end, upper-casing and replacing. The functions are called directly
 * on short literals, with no files or scene, so each case stands alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/TextTable.h"

namespace brisquel {
namespace {

TEST(TextTableTest, RowsSplitOnCarriageReturnsAloneAndKeepEmptyParts) {
  using Rows = std::vector<std::string>;
  // A separator at the very end yields a last empty part, which is why a table ending in CR would
  // count one row too many.
  EXPECT_EQ(TextTable::SplitRows("a\r\rb\r"), (Rows{"a", "", "b", ""}));
  EXPECT_EQ(TextTable::SplitRows("a\r\nb"), (Rows{"a", "\nb"})) << "line feeds stay";
  EXPECT_EQ(TextTable::SplitRows(""), (Rows{""}));
  EXPECT_EQ(TextTable::SplitColumns("a;;b;"), (Rows{"a", "", "b", ""}));
}

TEST(TextTableTest, CharactersAreDroppedWholeNeverByTheByte) {
  struct Case {
    std::string text;
    std::size_t first;
    std::optional<std::string> withoutFirst;
    std::optional<std::string> withoutLast;
  };
  // The count is in characters: dropping 3 from the five Japanese ones removes nine bytes. Asking
  // for more than there are gives no value, while dropping exactly all of them gives an empty
  // text.
  const Case cases[] = {
      {"us:Hello", 3, "Hello", "us:Hell"},
      {"jp:日本語", 3, "日本語", "jp:日本"},
      {"日本語です", 3, "です", "日本語で"},
      {"规则：", 1, "则：", "规则"},
      {"ab", 3, std::nullopt, "a"},
      {"x", 1, "", ""},
      {"", 0, "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextTable::DropFirst(c.text, c.first), c.withoutFirst) << c.text;
    EXPECT_EQ(TextTable::DropLast(c.text), c.withoutLast) << c.text;
  }
}

TEST(TextTableTest, UpperCaseCoversTheScriptsOfThePrivacyPolicyTexts) {
  // The last case holds bytes that are not UTF-8, which must pass through unchanged while the
  // letters around them are raised. Its literals are split because the b would otherwise be read
  // as part of the hex escape.
  const std::pair<std::string, std::string> cases[] = {
      {"Privacy policy", "PRIVACY POLICY"},
      {"Politique de confidentialité", "POLITIQUE DE CONFIDENTIALITÉ"},
      {"Tietosuojakäytäntö", "TIETOSUOJAKÄYTÄNTÖ"},
      {"Personvernerklæring", "PERSONVERNERKLÆRING"},
      {"Zásady ochrany osobních údajů", "ZÁSADY OCHRANY OSOBNÍCH ÚDAJŮ"},
      {"Polityka prywatności", "POLITYKA PRYWATNOŚCI"},
      {"Chính sách bảo mật", "CHÍNH SÁCH BẢO MẬT"},
      {"ơ ư", "Ơ Ư"},
      {"Политика конфиденциальности", "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ"},
      {"Політика конфіденційності ї є ґ", "ПОЛІТИКА КОНФІДЕНЦІЙНОСТІ Ї Є Ґ"},
      {"Πολιτική απορρήτου ς", "ΠΟΛΙΤΙΚΉ ΑΠΟΡΡΉΤΟΥ Σ"},
      {"ı", "I"},
      {"隐私政策 سياسة الخصوصية गोपनीयता", "隐私政策 سياسة الخصوصية गोपनीयता"},
      {"GİZLİLİK", "GİZLİLİK"},
      {std::string("a\xff") + "b\xc3", std::string("A\xff") + "B\xc3"},
  };
  for (auto& [text, upper] : cases) EXPECT_EQ(TextTable::ToUpper(text), upper) << text;
}

TEST(TextTableTest, ReplaceAllReplacesEveryOccurrenceOnce) {
  EXPECT_EQ(TextTable::ReplaceAll("a#b##", "#", "\r\n"), "a\r\nb\r\n\r\n");
  // The inserted text contains the pattern itself; searching it again would never end.
  EXPECT_EQ(TextTable::ReplaceAll("##", "#", "##"), "####");
  // An empty pattern matches nothing and leaves the text as it is.
  EXPECT_EQ(TextTable::ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace brisquel
