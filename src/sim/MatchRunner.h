#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brisquel::sim {

/// How the simulated matches are played: CPU seats only, each with a robot avatar.
struct MatchConfig {
  /// 2 (seats 1 and 3), 3 (seats 1, 2 and 3) or 4.
  int seats = 4;
  /// The rule set, 1 to 3.
  int rules = 1;
  int aiControl = 3;
  int homeBoost = 0;
  int dice1Blocked = 0;
  /// Flash speed from the first throw of each match on, as a watched flash-speed video gives it.
  bool flash = false;
  /// The first die tapped is a random seat's instead of seat 1's.
  bool firstRandom = false;
  /// Let the virtual clock jump over frames in which nothing happens.
  bool timeJump = true;
  /// A match still running after this much game time is stuck.
  double maxGameSeconds = 4.0 * 3600.0;
};

/// What one seat did in one match.
struct SeatRecord {
  int id = 0;
  int place = 0;
  int turns = 0;
  int moves = 0;
  int throws = 0;
  int sixesDrawn = 0;
  int sixesShown = 0;
  int strikesMade = 0;
  int strikesSuffered = 0;
  /// The faces the die drew, ones first, before the strength rule; a replaced six counts as a six.
  std::array<int, 6> faces{};
  /// The sixes the strength rule replaced.
  int sixesReplaced = 0;
};

/// One played match: enough to play it again (its seed and the configuration) and to sum it up.
struct MatchRecord {
  std::int64_t match = 0;
  std::uint64_t seed = 0;
  bool stuck = false;
  /// Game seconds from the first tap to the winner panel.
  double gameSeconds = 0.0;
  int turns = 0;
  int moves = 0;
  int throws = 0;
  std::vector<SeatRecord> seats;

  /// The record as the records file holds it.
  nlohmann::json ToJson() const;
  /// The record as a worker sends it back: each seat also has `faces` and `sixesReplaced`.
  nlohmann::json ToWireJson() const;
  /// Reads either form; a seat without `faces` drew nothing that is known.
  static MatchRecord FromJson(const nlohmann::json& j);
};

/// The seat ids in play for a seat count.
std::vector<int> SeatsInPlay(int seats);

/// Plays one whole match headless in this process, from a fresh process state, the scene built
/// anew and the random source seeded with `seed`; the same seed and configuration give the same
/// record in any process.
MatchRecord PlayMatch(const MatchConfig& config, std::uint64_t seed, std::int64_t match);

/// Plays matches one after another on one scene, which is built once: a match gives the same
/// record as PlayMatch with its seed. One per process at a time, as the game's fields are.
class MatchTable {
 public:
  explicit MatchTable(const MatchConfig& config);
  ~MatchTable();
  MatchTable(const MatchTable&) = delete;
  MatchTable& operator=(const MatchTable&) = delete;

  MatchRecord Play(std::uint64_t seed, std::int64_t match);

 private:
  struct Impl;
  MatchConfig config;
  std::unique_ptr<Impl> impl;
};

}  // namespace brisquel::sim
