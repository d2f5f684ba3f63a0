#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextShaping.h"
#include "localization/ArabicSupport.h"

namespace brisquel {
namespace {

using engine::DecodeUtf8;
using engine::EncodeUtf8;

std::u32string Fixed(const char* text, bool showTashkeel = true) {
  return DecodeUtf8(ArabicSupport::Fix(text, showTashkeel));
}

TEST(ArabicSupportTest, LettersTakeTheirContextualFormsInDrawingOrder) {
  struct Case {
    const char* text;
    std::u32string drawn;
  };
  const Case cases[] = {
      // "salam": from the left, final meem, the lam-alef ligature, initial seen.
      {"سلام", {0xFEE1, 0xFEFC, 0xFEB3}},
      // Dal joins only to its right: initial ain, final dal, then an isolated dal.
      {"عدد", {0xFEA9, 0xFEAA, 0xFECB}},
      // Urdu "ye barree" and "heh goal" have forms of their own.
      {"ہے", {0xFBAF, 0xFBA8}},
      // Hebrew has no joined forms; it only turns round.
      {"שלום", DecodeUtf8("םולש")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fixed(c.text), c.drawn) << c.text;
  }
}

TEST(ArabicSupportTest, NumbersAndLatinWordsKeepTheirOrderInsideARightToLeftText) {
  struct Case {
    const char* text;
    const char* left;
    const char* right;
  };
  // The paragraph reads from the right: what comes first stands at the right end.
  const Case cases[] = {
      {"عدد 123", "123 ", nullptr},
      {"שלום 42", "42 ", "םולש"},
      {"مرحبا Brisquel", "Brisquel ", nullptr},
      {"Brisquel مرحبا", nullptr, " Brisquel"},
      {"ابدأ Level 10 الآن", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::string drawn = ArabicSupport::Fix(c.text, true);
    if (c.left) {
      EXPECT_EQ(drawn.rfind(c.left, 0), 0u) << c.text << " -> " << drawn;
    }
    if (c.right) {
      std::string right = c.right;
      ASSERT_GE(drawn.size(), right.size());
      EXPECT_EQ(drawn.substr(drawn.size() - right.size()), right) << c.text << " -> " << drawn;
    }
  }
  // A Latin phrase with its number stays whole, between the two Arabic words turned round.
  std::string drawn = ArabicSupport::Fix("ابدأ Level 10 الآن", true);
  std::size_t phrase = drawn.find(" Level 10 ");
  ASSERT_NE(phrase, std::string::npos) << drawn;
  EXPECT_EQ(DecodeUtf8(drawn.substr(phrase + 10)), Fixed("ابدأ"));
  EXPECT_EQ(DecodeUtf8(drawn.substr(0, phrase)), Fixed("الآن"));
}

TEST(ArabicSupportTest, VowelMarksStayWithTheirLetterOrAreLeftOut) {
  // Beh with a fatha, then alef: the mark follows its letter in drawing order too.
  std::u32string shown = Fixed("بَا");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], 0x064E);
  EXPECT_EQ(Fixed("بَا", false).find(0x064E), std::u32string::npos);
  EXPECT_EQ(Fixed("بَا", false), Fixed("با"));
}

TEST(ArabicSupportTest, EachLineIsAParagraphOfItsOwnAndLineEndsStay) {
  EXPECT_EQ(ArabicSupport::Fix("سلام\r\nعدد 1", true),
            ArabicSupport::Fix("سلام", true) + "\r\n" + ArabicSupport::Fix("عدد 1", true));
  EXPECT_EQ(ArabicSupport::Fix("שלום\nעולם\n", true),
            ArabicSupport::Fix("שלום", true) + "\n" + ArabicSupport::Fix("עולם", true) + "\n");
  EXPECT_EQ(ArabicSupport::Fix("", true), "");
  // Text with nothing to turn round comes back as it was.
  EXPECT_EQ(ArabicSupport::Fix("Brisquel 2", true), "Brisquel 2");
}

}  // namespace
}  // namespace brisquel
