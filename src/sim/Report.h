#pragma once

#include <array>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/MatchRunner.h"

namespace brisquel::sim {

/// The options of a run of simulated matches.
struct RunConfig {
  MatchConfig match;
  std::int64_t matches = 100;
  std::uint64_t seed = 1;
  int jobs = 1;
};

/// Mean, median and 95th percentile (nearest rank) of a sample.
struct Spread {
  double mean = 0.0;
  double median = 0.0;
  double p95 = 0.0;
  static Spread Of(std::vector<double> values);
};

/// A share with its 95% Wilson score interval.
struct Share {
  double share = 0.0;
  double low = 0.0;
  double high = 0.0;
  static Share Of(std::int64_t hits, std::int64_t total);
};

/// What a run of simulated matches says about the CPU strength, per seat and overall.
struct Report {
  struct Seat {
    int id = 0;
    /// Index place − 1, over the completed matches.
    std::vector<Share> places;
    double sixesDrawnPerThrow = 0.0;
    double sixesShownPerThrow = 0.0;
    double strikesMadePerMatch = 0.0;
    double strikesSufferedPerMatch = 0.0;
  };

  RunConfig config;
  std::int64_t matches = 0;
  std::int64_t stuck = 0;
  double wallSeconds = 0.0;
  double matchesPerSecond = 0.0;
  Spread gameSeconds;
  Spread turns;
  Spread moves;
  std::vector<Seat> seats;

  /// Sums up the records (in match order) of a run.
  static Report From(const RunConfig& config, const std::vector<MatchRecord>& records,
                     double wallSeconds);
  nlohmann::json ToJson() const;
  void PrintTable(std::ostream& out) const;
};

}  // namespace brisquel::sim
