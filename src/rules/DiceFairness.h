#pragma once

#include <array>
#include <cstdint>

namespace brisquel {

/// The plain-words reading of a fairness test.
enum class DiceVerdict { TooFewThrows, LooksFair, Unusual };

/// How far a die's face counts stray from a fair die: Pearson's chi-square goodness-of-fit
/// statistic over the six faces (5 degrees of freedom), its p-value and a verdict.
struct DiceFairness {
  /// Below this many throws a face expects fewer than 5 hits and the test says nothing.
  static constexpr std::int64_t kMinThrows = 30;
  /// A p-value below this reads as unusual.
  static constexpr double kUnusualBelow = 0.01;

  std::int64_t throws = 0;
  double chiSquare = 0.0;
  /// The chance that a fair die strays at least this far; 1 with no throw.
  double pValue = 1.0;
  DiceVerdict verdict = DiceVerdict::TooFewThrows;

  /// The test of counts faces[0] (ones) to faces[5] (sixes); negative counts read as 0.
  static DiceFairness Of(const std::array<std::int64_t, 6>& faces);
};

/// The regularized upper incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), for a > 0 and
/// x >= 0; Q(a, 0) = 1. The upper tail of the chi-square distribution with k degrees of freedom at
/// x is Q(k / 2, x / 2).
double RegularizedGammaQ(double a, double x);

/// "looks fair", "too few throws to tell" or "unusual (p < 0.01)".
const char* DiceVerdictText(DiceVerdict verdict);

}  // namespace brisquel
