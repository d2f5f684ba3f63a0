/*
 * Checks natural ordering from the whole comparison down to its steps: splitting a name into
 * parts, parsing a part as a number and comparing two parts. The first pair of parts that differ
 * decides the result, even when that pair compares as 0. Text is collated by the static
 * Localization::selectedLanguage, so a test that relies on a language sets it before building the
 * comparers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "localization/Localization.h"
#include "localization/NaturalSortComparer.h"

namespace brisquel {
namespace {

// Reduces a result to -1, 0 or 1, because only the sign of a comparison is checked: 7 gives 1 - 0
// = 1.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

// Resets on both sides, so a language chosen by one test does not change the collation of the
// next.
struct NaturalSortTest : ::testing::Test {
  NaturalSortTest() { ResetProcessState(); }
  ~NaturalSortTest() override { ResetProcessState(); }
};

TEST_F(NaturalSortTest, ComparesNumbersByValueAndTextByTheLanguage) {
  struct Case {
    const char* what;
    int language;
    const char* x;
    const char* y;
    int ascending;  // the sign; descending is its negation
  };
  // For "x007b" and "x7a" the text parts match, then "007" and "7" differ as strings but are equal
  // as numbers, so the result is 0 and "b" is never compared with "a". A number too large for 32
  // bits makes the pair compare as text.
  const Case cases[] = {
      {"numbers by value", 0, "file9", "file10", -1},
      {"a leading number", 0, "10abc", "9abc", 1},
      {"spaces do not count", 0, "a1", "a 1", 0},
      {"the same string", 0, "same", "same", 0},
      {"a shorter name in parts sorts after", 0, "abc", "abc1", 1},
      {"numbers equal in value end the comparison", 0, "x007", "x7", 0},
      {"even when later parts differ", 0, "x007b", "x7a", 0},
      {"text after an equal number", 0, "abc1", "abc1x", -1},
      {"the empty string", 0, "", "a", -1},
      {"text by collation, not by bytes", 0, "a", "B", -1},
      {"the largest 32-bit number is a number", 0, "n2147483647", "n10", 1},
      {"one more is text: '2' before '3'", 0, "n2147483648", "n3", -1},
      {"two long runs compare as text", 0, "n99999999999", "n100000000000", 1},
      {"German sorts a-umlaut with a", 6, "\xC3\xA4pple", "zebra", -1},
      {"Swedish sorts a-umlaut after z", 30, "\xC3\xA4pple", "zebra", 1},
      {"a language past the tables collates as English", 40, "\xC3\xA4pple", "zebra", -1},
  };
  for (const Case& c : cases) {
    Localization::selectedLanguage = c.language;
    NaturalSortComparer ascending(true), descending(false);
    EXPECT_EQ(Sign(ascending(c.x, c.y)), c.ascending) << c.what;
    EXPECT_EQ(Sign(descending(c.x, c.y)), -c.ascending) << c.what << " (descending)";
  }
}

// Text sits at even positions and digits at odd ones, with empty strings filling the ends, so
// parts at the same position are of the same kind. Spaces are removed, but a tab is kept.
TEST_F(NaturalSortTest, PartsAlternateTextAndDigitRuns) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"abc", {"abc"}},
      {"abc1", {"abc", "1", ""}},
      {"123", {"", "123", ""}},
      {"", {""}},
      {"a 1 b 22c", {"a", "1", "b", "22", "c"}},
      {"\xC3\xA9t\xC3\xA9 2024", {"\xC3\xA9t\xC3\xA9", "2024", ""}},
      {"\t1", {"\t", "1", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(NaturalSortComparer::SplitParts(c.text), c.parts) << c.text;
}

TEST_F(NaturalSortTest, IntegersParseAsThePlatformParsesThem) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"42", true, 42},
      {" 42\t", true, 42},
      {"+7", true, 7},
      {"-0", true, 0},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1 2", false, 0},
      {"+-1", false, 0},
      {"\xD9\xA3", false, 0},
  };
  for (const Case& c : cases) {
    // A failed parse is checked by its return value alone; nothing here fixes what the output then
    // holds.
    int value = -99;
    EXPECT_EQ(NaturalSortComparer::ParseInt32(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_LT(NaturalSortComparer::PartCompare("9", "10"), 0);
  EXPECT_EQ(NaturalSortComparer::PartCompare("007", "7"), 0);
  EXPECT_LT(NaturalSortComparer::PartCompare("a", "B"), 0);
}

TEST_F(NaturalSortTest, SortsAListInNaturalOrder) {
  std::vector<std::string> names = {"file10", "file9", "file 2", "file1", "abc", "abc1", "file02"};
  NaturalSortComparer ascending(true);
  ascending.Sort(names);
  // "file 2" and "file02" compare as 0 and keep their order.
  EXPECT_EQ(names, (std::vector<std::string>{"abc1", "abc", "file1", "file 2", "file02", "file9",
                                             "file10"}));
  NaturalSortComparer descending(false);
  // The input is already in ascending order. The equal pair "file 2" and "file02" must not swap,
  // so a descending sort is not simply the reversed list.
  descending.Sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"file10", "file9", "file 2", "file02", "file1", "abc",
                                             "abc1"}));
}

// Comparisons go through the call operator; Compare throws even on a live comparer, and after
// Dispose the operator throws too.
TEST_F(NaturalSortTest, TheDirectCompareAndADisposedComparerFailLoudly) {
  NaturalSortComparer comparer(true);
  EXPECT_THROW(comparer.Compare("a", "b"), std::logic_error);
  EXPECT_LT(comparer("a", "b"), 0);
  comparer.Dispose();
  EXPECT_THROW(comparer("a", "b"), std::logic_error);
}

}  // namespace
}  // namespace brisquel
