/*
 * Measures how far six face counts stray from an even spread and puts the result into a verdict.
 * Of adds up the chi-square statistic, and RegularizedGammaQ turns it into a p-value by whichever
 * of two expansions converges quickly for its arguments. The number of throws is judged before the
 * p-value, so a small sample is not called unusual.
 */
#include "rules/DiceFairness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisquel {

namespace {

// Caps both loops; a value that has not settled by then is returned as it stands.
constexpr int kMaxIterations = 500;
constexpr double kEpsilon = 1e-15;

// P(a, x) by its power series; converges quickly for x < a + 1.
double LowerSeries(double a, double x) {
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < kMaxIterations; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz); converges quickly for x >= a + 1.
double UpperFraction(double a, double x) {
  // Replaces a denominator that comes too close to zero, so the next division stays finite.
  constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < kMaxIterations; ++i) {
    double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < kEpsilon) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double RegularizedGammaQ(double a, double x) {
  // Zero and infinity are answered here because the logarithm in both expansions would turn them
  // into infinities or NaN.
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  // The series gives the lower part P, so Q is 1 - P; the clamp removes rounding just outside 0 to
  // 1.
  if (x < a + 1.0) return std::clamp(1.0 - LowerSeries(a, x), 0.0, 1.0);
  return std::clamp(UpperFraction(a, x), 0.0, 1.0);
}

DiceFairness DiceFairness::Of(const std::array<std::int64_t, 6>& faces) {
  DiceFairness f;
  for (std::int64_t n : faces) f.throws += std::max<std::int64_t>(n, 0);
  // With no throws the expected count would be 0 and the division below would be 0 / 0.
  if (f.throws == 0) return f;
  double expected = static_cast<double>(f.throws) / 6.0;
  for (std::int64_t n : faces) {
    double off = static_cast<double>(std::max<std::int64_t>(n, 0)) - expected;
    // For counts 5, 5, 10, 10, 15, 15 the expected count is 10, and four faces are off by 5, so
    // the sum is 4 × 25 / 10 = 10. That gives a p-value of about 0.075, which looks fair.
    f.chiSquare += off * off / expected;
  }
  f.pValue = RegularizedGammaQ(2.5, f.chiSquare / 2.0);
  if (f.throws < kMinThrows)
    f.verdict = DiceVerdict::TooFewThrows;
  else if (f.pValue < kUnusualBelow)
    f.verdict = DiceVerdict::Unusual;
  else
    f.verdict = DiceVerdict::LooksFair;
  return f;
}

const char* DiceVerdictText(DiceVerdict verdict) {
  switch (verdict) {
    case DiceVerdict::LooksFair:
      return "looks fair";
    case DiceVerdict::Unusual:
      return "unusual (p < 0.01)";
    case DiceVerdict::TooFewThrows:
      break;
  }
  return "too few throws to tell";
}

}  // namespace brisquel
