/*
 * Tallies what each seat's die drew, in the current match and over all matches, and carries the
 * totals between runs through the settings store. Awake loads the totals; while the component is
 * enabled, match events clear the match counts at a start and save the totals at an end or a
 * leave. CountThrow changes both tallies in memory only and marks them unsaved, so the store is
 * not written on each throw. Static readers go through Current, which may add the component, and
 * get zeros when there is no central object.
 */
#include "rules/DiceReport.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/SaturatingAdd.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {

// Match and Total return references, so their zeros need storage that outlives the call.
const DiceCounts kNoCounts{};

bool SeatInRange(int playerId) {
  return playerId >= 1 && playerId <= 4;
}

}  // namespace

std::int64_t DiceCounts::Throws() const {
  // The sum is 64 bits wide because six int counts together can exceed the int range.
  std::int64_t n = 0;
  for (int f : faces) n += f;
  return n;
}

DiceFairness DiceCounts::Fairness() const {
  std::array<std::int64_t, 6> wide{};
  for (std::size_t i = 0; i < faces.size(); ++i) wide[i] = faces[i];
  return DiceFairness::Of(wide);
}

void DiceReport::Awake() {
  LoadTotals();
}

void DiceReport::OnEnable() {
  MatchEvents::onGameStart += Bind<&DiceReport::StartMatch>(this);
  MatchEvents::onGameEnd += Bind<&DiceReport::EndMatch>(this);
  MatchEvents::onGameLeaved += Bind<&DiceReport::EndMatch>(this);
}

void DiceReport::OnDisable() {
  // These must mirror the bindings in OnEnable, or a disabled report would go on hearing match
  // events.
  MatchEvents::onGameStart -= Bind<&DiceReport::StartMatch>(this);
  MatchEvents::onGameEnd -= Bind<&DiceReport::EndMatch>(this);
  MatchEvents::onGameLeaved -= Bind<&DiceReport::EndMatch>(this);
}

DiceReport* DiceReport::Of(engine::Component* central) {
  // The match director sits on the central object.
  for (std::size_t s = 0; !central && s < PlayersManager::allPlayers.size(); ++s) {
    // The first seat with a pManager supplies the central object; empty seats are passed over.
    if (Player* seat = PlayersManager::allPlayers[s]) central = seat->pManager;
  }
  if (!central) return nullptr;
  engine::GameObject& root = central->gameObject();
  if (DiceReport* report = root.GetComponent<DiceReport>()) return report;
  return &root.AddComponent<DiceReport>();
}

void DiceReport::CountThrow(int playerId, int face, bool replaced) {
  if (!SeatInRange(playerId) || face < 1 || face > 6) return;
  auto seat = static_cast<std::size_t>(playerId - 1);
  auto index = static_cast<std::size_t>(face - 1);
  // Only a six can have been replaced.
  bool sixReplaced = replaced && face == 6;
  // Both tallies take the same throw, so the totals include the running match. A replaced six from
  // seat 2 adds one to faces[5] and one to replaced in match[1] and total[1], which keeps replaced
  // within faces[5] as Parse demands.
  for (DiceCounts* counts : {&match[seat], &total[seat]}) {
    counts->faces[index] = SaturatingAdd(counts->faces[index], 1);
    if (sixReplaced) counts->replaced = SaturatingAdd(counts->replaced, 1);
  }
  unsaved = true;
}

const DiceCounts& DiceReport::Match(int playerId) const {
  return SeatInRange(playerId) ? match[static_cast<std::size_t>(playerId - 1)] : kNoCounts;
}

const DiceCounts& DiceReport::Total(int playerId) const {
  return SeatInRange(playerId) ? total[static_cast<std::size_t>(playerId - 1)] : kNoCounts;
}

DiceCounts DiceReport::MatchCounts(int playerId) {
  DiceReport* report = Current();
  // The result is a copy, so later throws do not change what the caller holds.
  return report ? report->Match(playerId) : kNoCounts;
}

DiceCounts DiceReport::TotalCounts(int playerId) {
  DiceReport* report = Current();
  return report ? report->Total(playerId) : kNoCounts;
}

void DiceReport::StartMatch() {
  // Clearing at the start, not at the end, leaves the last match readable until the next one
  // begins.
  match = {};
}

void DiceReport::EndMatch() {
  // Ending and leaving both arrive here. The first save clears the flag, so a second event with no
  // throw in between writes nothing.
  if (unsaved) SaveTotals();
}

void DiceReport::SaveTotals() {
  for (std::size_t i = 0; i < total.size(); ++i)
    settings::kDiceFaces.Set(static_cast<int>(i) + 1, Format(total[i]));
  engine::Prefs::Save();
  unsaved = false;
}

void DiceReport::LoadTotals() {
  std::string damaged;
  for (std::size_t i = 0; i < total.size(); ++i) {
    const int seat = static_cast<int>(i) + 1;
    total[i] = {};
    // A seat with no stored entry keeps its zeros and is not reported as damaged.
    if (!settings::kDiceFaces.Has(seat)) continue;
    if (!Parse(settings::kDiceFaces.Get(seat), total[i])) {
      total[i] = {};
      damaged += (damaged.empty() ? "" : ", ") + settings::kDiceFaces.Key(seat);
    }
  }
  // One line for the whole store, however many seats were damaged.
  if (!damaged.empty()) engine::Log::Info("DICE REPORT DAMAGED, READ AS ZEROS: " + damaged);
}

std::string DiceReport::Format(const DiceCounts& counts) {
  std::string text;
  // Faces 3, 1, 0, 2, 5, 4 with one six replaced become "3,1,0,2,5,4,1".
  for (int f : counts.faces) text += std::to_string(f) + ",";
  return text + std::to_string(counts.replaced);
}

bool DiceReport::Parse(const std::string& text, DiceCounts& counts) {
  // Reads six faces and then the replaced count, with a comma only between numbers.
  // "3,1,0,2,5,4,1" passes; "3,1,0,2,5,4,5" fails because five replaced sixes exceed the four
  // drawn.
  std::array<int, 7> values{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return false;
      ++at;
    }
    // from_chars takes no sign, space or base prefix: only plain decimal digits pass.
    if (at == end || *at < '0' || *at > '9') return false;
    auto [next, error] = std::from_chars(at, end, values[i]);
    // A number too large for int, such as 2147483648, is reported as an error here and rejects the
    // whole text.
    if (error != std::errc{}) return false;
    at = next;
  }
  // Leftover text, such as an eighth number or a trailing space, is refused.
  if (at != end) return false;
  DiceCounts read;
  for (std::size_t i = 0; i < 6; ++i) read.faces[i] = values[i];
  read.replaced = values[6];
  if (read.replaced > read.faces[5]) return false;
  // The caller's counts are written only after every check has passed, so a failed read leaves
  // them unchanged.
  counts = read;
  return true;
}

nlohmann::json DiceSnapshot() {
  DiceReport* report = DiceReport::Current();
  nlohmann::json matchFaces = nlohmann::json::array();
  nlohmann::json totalFaces = nlohmann::json::array();
  nlohmann::json replaced = nlohmann::json::array();
  nlohmann::json totalReplaced = nlohmann::json::array();
  for (int id = 1; id <= 4; ++id) {
    // Without a report the zeros stand in, so every array still gets its four entries.
    const DiceCounts& m = report ? report->Match(id) : kNoCounts;
    const DiceCounts& t = report ? report->Total(id) : kNoCounts;
    matchFaces.push_back(m.faces);
    totalFaces.push_back(t.faces);
    replaced.push_back(m.replaced);
    totalReplaced.push_back(t.replaced);
  }
  return {{"match", matchFaces},
          {"total", totalFaces},
          {"replaced", replaced},
          {"totalReplaced", totalReplaced}};
}

}  // namespace brisquel
