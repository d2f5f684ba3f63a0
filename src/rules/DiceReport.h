#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "rules/DiceFairness.h"

namespace brisquel {

/// What one seat's die drew: each face as the die drew it, before the CPU strength rule, and how
/// many of the sixes that rule replaced. The face shown after a replaced six is the rule's, not
/// the die's, so it is not counted as a face.
struct DiceCounts {
  /// faces[0] ones … faces[5] sixes; a replaced six counts here as the six it was.
  std::array<int, 6> faces{};
  int replaced = 0;

  std::int64_t Throws() const;
  /// Sixes left standing: drawn sixes less the replaced ones.
  int SixesShown() const { return faces[5] - replaced; }
  /// The chi-square test of the die's own draws against a fair die.
  DiceFairness Fairness() const;
  bool operator==(const DiceCounts&) const = default;
};

/// The honest dice report: per seat, the faces the die drew in this match and in all matches,
/// and the sixes the strength rule replaced. It lives on the central object, made there on first
/// use; the totals are loaded from the settings store when it is made and saved when a match
/// ends or is left. Counting draws nothing from the random source.
class DiceReport : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The report on the object of `central` (a component of the central object), added there when
  /// it has none; null without a central object.
  static DiceReport* Of(engine::Component* central);
  /// The report of the running game (on the object of its seats' match director), made on first
  /// use.
  static DiceReport* Current() { return Of(nullptr); }

  /// Counts a throw of seat `playerId` (1 to 4) whose die drew `face` (1 to 6); `replaced` when
  /// the strength rule replaced that six. Anything out of range is ignored.
  void CountThrow(int playerId, int face, bool replaced);
  /// Seat `playerId`'s counts in the current (or last) match, and in all matches including it.
  /// Zeros for a seat id outside 1 to 4.
  const DiceCounts& Match(int playerId) const;
  const DiceCounts& Total(int playerId) const;

  /// The counts of the running game's report; zeros when there is no central object.
  static DiceCounts MatchCounts(int playerId);
  static DiceCounts TotalCounts(int playerId);

  /// Writes the four totals and saves the store.
  void SaveTotals();
  /// The stored form of a seat's totals.
  static std::string Format(const DiceCounts& counts);
  /// Reads a stored form; false for anything that is not seven counts in decimal, each 0 to the
  /// int limit, with no more sixes replaced than drawn.
  static bool Parse(const std::string& text, DiceCounts& counts);

 private:
  void LoadTotals();
  void StartMatch();
  void EndMatch();

  std::array<DiceCounts, 4> match{};
  std::array<DiceCounts, 4> total{};
  bool unsaved = false;
};

/// The report as the snapshot shows it: {"match": [4 × 6 faces], "total": [4 × 6 faces],
/// "replaced": [4, this match], "totalReplaced": [4, all matches]}, seat 1 first.
nlohmann::json DiceSnapshot();

}  // namespace brisquel
