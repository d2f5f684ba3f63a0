#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/DiceFairness.h"
#include "sim/MatchRunner.h"

namespace brisquel::sim {

/// The options of a run of simulated matches.
struct RunConfig {
  MatchConfig match;
  std::int64_t matches = 100;
  std::uint64_t seed = 1;
  /// Worker processes asked for.
  int jobs = 1;
  /// The game's data folder during the matches; empty: none is named.
  std::string dataDir;

  /// The workers a run uses: one per match at most, since each plays a range of them.
  int WorkersUsed() const {
    return static_cast<int>(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(matches, 1)));
  }
};

/// Mean, median and 95th percentile (nearest rank) of a sample.
struct Spread {
  double mean = 0.0;
  double median = 0.0;
  double p95 = 0.0;
  /// Nothing for an empty sample: it has no mean, median or percentile.
  static std::optional<Spread> Of(std::vector<double> values);
};

/// A share with its 95% Wilson score interval.
struct Share {
  double share = 0.0;
  double low = 0.0;
  double high = 0.0;
  /// Nothing when `total` is 0: a share of nothing is no measurement.
  static std::optional<Share> Of(std::int64_t hits, std::int64_t total);
};

/// What a run of simulated matches says about the CPU strength, per seat and overall. A figure
/// without a sample to stand on (no completed match, no throw) is empty: "no data" in the
/// table, null in JSON.
struct Report {
  struct Seat {
    int id = 0;
    /// Index place − 1, over the completed matches.
    std::vector<std::optional<Share>> places;
    std::optional<double> sixesDrawnPerThrow;
    std::optional<double> sixesShownPerThrow;
    std::optional<double> strikesMadePerMatch;
    std::optional<double> strikesSufferedPerMatch;
  };

  /// The die's own draws of a seat (or of all seats), before the strength rule, with the sixes
  /// the rule replaced and the chi-square test of the draws against a fair die.
  struct Dice {
    /// 0 for all seats together.
    int id = 0;
    std::array<std::int64_t, 6> faces{};
    std::int64_t sixesReplaced = 0;
    DiceFairness fairness;
  };

  /// The run as played: `jobs` is the number of workers used.
  RunConfig config;
  std::int64_t matches = 0;
  std::int64_t stuck = 0;
  double wallSeconds = 0.0;
  std::optional<double> matchesPerSecond;
  std::optional<Spread> gameSeconds;
  std::optional<Spread> turns;
  std::optional<Spread> moves;
  std::vector<Seat> seats;
  /// Per seat in play, in seat order.
  std::vector<Dice> dice;
  Dice diceAll;

  /// Sums up the records (in match order) of a run.
  static Report From(const RunConfig& config, const std::vector<MatchRecord>& records,
                     double wallSeconds);
  nlohmann::json ToJson() const;
  void PrintTable(std::ostream& out) const;

 private:
  nlohmann::json DiceJson() const;
  void PrintDiceTable(std::ostream& out) const;
};

}  // namespace brisquel::sim
