// The fairness figure of the dice report: the chi-square tail and the verdict in plain words.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "rules/DiceFairness.h"

namespace brisquel {
namespace {

// The chi-square upper tail at 5 degrees of freedom in closed form, from Q(1/2, y) = erfc(√y)
// and Q(a + 1, y) = Q(a, y) + y^a e^−y / Γ(a + 1).
double FiveDofTail(double chi2) {
  double y = chi2 / 2.0;
  return std::erfc(std::sqrt(y)) + 2.0 / std::sqrt(std::numbers::pi) * std::exp(-y) *
                                       (std::sqrt(y) + 2.0 / 3.0 * std::pow(y, 1.5));
}

TEST(DiceReportFairnessTest, TheTailMatchesTheChiSquareTableAtFiveDegreesOfFreedom) {
  // Critical values of the chi-square table for 5 degrees of freedom.
  const struct {
    double chi2, p;
  } table[] = {{0.554, 0.99},  {1.145, 0.95},   {1.610, 0.90},  {4.351, 0.50},  {9.236, 0.10},
               {11.070, 0.05}, {12.833, 0.025}, {15.086, 0.01}, {20.515, 0.001}};
  for (const auto& row : table) {
    double p = RegularizedGammaQ(2.5, row.chi2 / 2.0);
    // The table's values are rounded to three decimals of the statistic.
    EXPECT_NEAR(p, row.p, 2e-3 * row.p + 1e-4) << "chi2 " << row.chi2;
  }
  EXPECT_NEAR(RegularizedGammaQ(2.5, 11.07 / 2.0), 0.05, 1e-4);
  EXPECT_NEAR(RegularizedGammaQ(2.5, 15.09 / 2.0), 0.01, 1e-4);
  EXPECT_NEAR(RegularizedGammaQ(2.5, 1.145 / 2.0), 0.95, 1e-3);
}

TEST(DiceReportFairnessTest, TheTailAgreesWithClosedFormsOnBothSidesOfTheMethodSwitch) {
  // Below x = a + 1 the series is used, above it the continued fraction.
  for (double chi2 = 0.0; chi2 <= 120.0; chi2 += 0.37) {
    double want = FiveDofTail(chi2);
    EXPECT_NEAR(RegularizedGammaQ(2.5, chi2 / 2.0), want, 1e-12 + 1e-9 * want) << chi2;
  }
  for (double x = 0.0; x <= 60.0; x += 0.29) {
    EXPECT_NEAR(RegularizedGammaQ(1.0, x), std::exp(-x), 1e-12) << x;
    EXPECT_NEAR(RegularizedGammaQ(3.0, x), std::exp(-x) * (1.0 + x + x * x / 2.0), 1e-12) << x;
  }
  EXPECT_EQ(RegularizedGammaQ(2.5, 0.0), 1.0);
  EXPECT_EQ(RegularizedGammaQ(2.5, INFINITY), 0.0);
}

TEST(DiceReportFairnessTest, TheVerdictReadsTheCountsOfTheSixFaces) {
  const struct {
    std::array<std::int64_t, 6> faces;
    double chi2;
    DiceVerdict verdict;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0.0, DiceVerdict::TooFewThrows, "too few throws to tell"},
      // Every throw a six, but only 29 of them: too few to say anything.
      {{0, 0, 0, 0, 0, 29}, 145.0, DiceVerdict::TooFewThrows, "too few throws to tell"},
      {{5, 5, 5, 5, 5, 5}, 0.0, DiceVerdict::LooksFair, "looks fair"},
      // 60 throws, 10 expected per face: the squared offsets over 10.
      {{3, 5, 9, 13, 15, 15}, 13.4, DiceVerdict::LooksFair, "looks fair"},
      {{5, 5, 5, 13, 15, 17}, 15.8, DiceVerdict::Unusual, "unusual (p < 0.01)"},
      {{5, 5, 5, 5, 5, 35}, 75.0, DiceVerdict::Unusual, "unusual (p < 0.01)"},
  };
  for (const auto& c : cases) {
    DiceFairness f = DiceFairness::Of(c.faces);
    EXPECT_NEAR(f.chiSquare, c.chi2, 1e-9) << c.text << " " << c.chi2;
    EXPECT_EQ(f.verdict, c.verdict) << c.chi2;
    EXPECT_STREQ(DiceVerdictText(f.verdict), c.text);
  }
  DiceFairness none = DiceFairness::Of({});
  EXPECT_EQ(none.throws, 0);
  EXPECT_EQ(none.pValue, 1.0);
  DiceFairness fair = DiceFairness::Of({5, 5, 5, 5, 5, 5});
  EXPECT_EQ(fair.throws, 30);
  EXPECT_EQ(fair.pValue, 1.0);
  EXPECT_NEAR(DiceFairness::Of({3, 5, 9, 13, 15, 15}).pValue, FiveDofTail(13.4), 1e-12);
  // Counts past the int limit, as a long simulation sums them, still test.
  const std::int64_t big = 4'000'000'000;
  DiceFairness huge = DiceFairness::Of({big, big, big, big, big, big});
  EXPECT_EQ(huge.throws, 6 * big);
  EXPECT_EQ(huge.verdict, DiceVerdict::LooksFair);
}

}  // namespace
}  // namespace brisquel
