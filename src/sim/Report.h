#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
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
  /// A worker that sends nothing for this long is taken for hung. A match takes well under a
  /// second of wall time, a stuck one a few seconds, so this is far beyond a loaded machine.
  double workerSilenceSeconds = 600.0;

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
  static std::optional<Spread> Of(const std::vector<double>& values);
  /// The same from a sample kept as how often each value occurs.
  static std::optional<Spread> OfCounts(const std::map<double, std::int64_t>& counts);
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

  /// Sums up the records of a run.
  static Report From(const RunConfig& config, const std::vector<MatchRecord>& records,
                     double wallSeconds);
  nlohmann::json ToJson() const;
  void PrintTable(std::ostream& out) const;

 private:
  nlohmann::json DiceJson() const;
  void PrintDiceTable(std::ostream& out) const;
};

/// The running sums of a report, fed one record at a time as the matches end, so that a run
/// holds no record beyond the one at hand. The order of the records changes nothing.
class ReportTally {
 public:
  explicit ReportTally(const RunConfig& config);
  void Add(const MatchRecord& m);
  std::int64_t Matches() const { return matches; }
  std::int64_t Stuck() const { return stuck; }
  Report Finish(double wallSeconds) const;

 private:
  RunConfig config;
  std::vector<int> ids;
  std::int64_t matches = 0;
  std::int64_t stuck = 0;
  std::int64_t completed = 0;
  // How often each value came up: far fewer distinct values than matches.
  std::map<double, std::int64_t> seconds, turns, moves;
  /// [seat index][place − 1]
  std::vector<std::vector<std::int64_t>> placeHits;
  std::vector<std::int64_t> throws, drawn, shown, made, suffered;
  std::vector<Report::Dice> dice;
};

}  // namespace brisquel::sim
