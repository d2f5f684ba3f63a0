#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisquel {

/// What the match journal keeps of a match in progress: where the dice's random stream stood at
/// the match start, the settings the match was started with, the statistics before it, and every
/// decision a person made since, in order. Written as one JSON text; `Parse` refuses anything a
/// replay could not use (another version, damage) and says why.
struct MatchJournalRecord {
  static constexpr int kVersion = 1;

  struct Seat {
    bool on = false;
    int avatar = 1;
    std::string name;

    bool operator==(const Seat&) const = default;
  };
  /// A person's die tap, a person's pin tap, or flash speed coming on.
  enum class Kind { Die, Pin, Flash };
  struct Entry {
    Kind kind = Kind::Die;
    int seat = 0;
    /// The pin's index in its seat, 0 to 3; -1 for a die and for flash speed.
    int pin = -1;
    /// The dice's random draws of the match before the entry.
    std::uint64_t draws = 0;
    /// The board's table step when a die was tapped.
    int tableStep = 0;
    /// The state of the board as the decision took effect (BoardDigest); 0 for flash speed.
    std::uint64_t digest = 0;

    bool operator==(const Entry&) const = default;
  };

  std::uint64_t seed = 0;
  std::uint64_t produced = 0;
  int tableStep = 0;
  int rules = 1;
  int autoMove = 0;
  int aiControl = 3;
  int homeBoost = 0;
  int dice1Blocked = 0;
  std::array<Seat, 4> seats{};
  /// SIX, EAT, EATEN, WIN, LOSE before the match.
  std::array<int, 5> stats{};
  std::vector<Entry> entries;

  std::string ToText() const;
  /// The record in `text`, or nothing with `why` saying what is wrong with it.
  static std::optional<MatchJournalRecord> Parse(const std::string& text, std::string& why);

  bool operator==(const MatchJournalRecord&) const = default;
};

}  // namespace brisquel
