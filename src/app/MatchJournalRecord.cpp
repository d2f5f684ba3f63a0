/*
 * Turns a match record into one JSON text and back. ToText writes the fields as they stand,
 * without checking them. Parse fills a local record step by step through Reader, which tests
 * presence, type and range and remembers the first problem; the record is handed back only if none
 * was noted. Key names and kind words are spelled out on both sides, so a change to one side needs
 * the same change on the other.
 */
#include "app/MatchJournalRecord.h"

#include <nlohmann/json.hpp>

namespace brisquel {

namespace {

using Json = nlohmann::json;

// These words are stored in the text and matched again in Parse, which refuses an entry with any
// other word, the empty one included.
const char* KindName(MatchJournalRecord::Kind kind) {
  switch (kind) {
    case MatchJournalRecord::Kind::Die:
      return "die";
    case MatchJournalRecord::Kind::Pin:
      return "pin";
    case MatchJournalRecord::Kind::Flash:
      return "flash";
  }
  return "";
}

// Reading stops at the first problem, which becomes the reason the journal is set aside.
struct Reader {
  std::string why;

  bool Fail(const std::string& problem) {
    if (why.empty()) why = problem;
    return false;
  }
  // The presence test comes first because operator[] on a const object must not be given a missing
  // key. The value is compared as long long, so 2147483648 is refused as out of range instead of
  // being narrowed to an int. On failure `out` keeps its old value.
  bool Int(const Json& j, const char* key, int lo, int hi, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return Fail(std::string("no ") + key);
    auto v = j[key].get<long long>();
    if (v < lo || v > hi) return Fail(std::string(key) + " out of range");
    out = static_cast<int>(v);
    return true;
  }
  bool Unsigned(const Json& j, const char* key, std::uint64_t& out) {
    if (!j.contains(key) || !j[key].is_number_unsigned()) return Fail(std::string("no ") + key);
    out = j[key].get<std::uint64_t>();
    return true;
  }
};

constexpr int kMaxStat = 2147483647;

}  // namespace

std::string MatchJournalRecord::ToText() const {
  Json j;
  j["version"] = kVersion;
  j["seed"] = seed;
  j["produced"] = produced;
  j["tableStep"] = tableStep;
  j["rules"] = rules;
  j["autoMove"] = autoMove;
  j["aiControl"] = aiControl;
  j["homeBoost"] = homeBoost;
  j["dice1Blocked"] = dice1Blocked;
  Json s = Json::array();
  for (const Seat& seat : seats)
    s.push_back({{"on", seat.on}, {"avatar", seat.avatar}, {"name", seat.name}});
  j["seats"] = s;
  j["stats"] = stats;
  Json log = Json::array();
  for (const Entry& e : entries) {
    log.push_back({{"kind", KindName(e.kind)},
                   {"seat", e.seat},
                   {"pin", e.pin},
                   {"draws", e.draws},
                   {"tableStep", e.tableStep},
                   {"digest", e.digest}});
  }
  j["log"] = log;
  return j.dump();
}

std::optional<MatchJournalRecord> MatchJournalRecord::Parse(const std::string& text,
                                                            std::string& why) {
  // With exceptions switched off, broken text gives a discarded value, which the test below turns
  // into a reason.
  Json j = Json::parse(text, nullptr, false);
  Reader r;
  MatchJournalRecord rec;
  // Every exit goes through here, so `why` is overwritten on success too and ends up empty.
  auto done = [&]() -> std::optional<MatchJournalRecord> {
    why = r.why;
    if (!r.why.empty()) return std::nullopt;
    return rec;
  };
  if (j.is_discarded() || !j.is_object()) {
    r.Fail("not a journal");
    return done();
  }
  int version = 0;
  if (!r.Int(j, "version", 1, 1 << 30, version)) return done();
  // Checked before the other fields, so that a text of version 2 is refused for its version and
  // not for some key it lacks.
  if (version != kVersion) {
    r.Fail("version " + std::to_string(version) + ", this game reads version " +
           std::to_string(kVersion));
    return done();
  }
  bool ok = r.Unsigned(j, "seed", rec.seed) && r.Unsigned(j, "produced", rec.produced) &&
            r.Int(j, "tableStep", 0, 3, rec.tableStep) && r.Int(j, "rules", 1, 3, rec.rules) &&
            r.Int(j, "autoMove", 0, 1, rec.autoMove) &&
            r.Int(j, "aiControl", -1000000, 1000000, rec.aiControl) &&
            r.Int(j, "homeBoost", -1000000, 1000000, rec.homeBoost) &&
            r.Int(j, "dice1Blocked", -1000000, 1000000, rec.dice1Blocked);
  if (!ok) return done();
  // A missing key becomes a null value, which fails the array test just as a value of the wrong
  // type does.
  const Json& seats = j.contains("seats") ? j["seats"] : Json();
  if (!seats.is_array() || seats.size() != 4) {
    r.Fail("no seats");
    return done();
  }
  int on = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Json& s = seats[i];
    Seat& seat = rec.seats[i];
    if (!s.is_object() || !s.contains("on") || !s["on"].is_boolean() || !s.contains("name") ||
        !s["name"].is_string()) {
      r.Fail("seat " + std::to_string(i + 1) + " damaged");
      return done();
    }
    seat.on = s["on"].get<bool>();
    seat.name = s["name"].get<std::string>();
    if (!r.Int(s, "avatar", 1, 1000000, seat.avatar)) return done();
    if (seat.on) ++on;
  }
  if (on < 2) {
    r.Fail("fewer than two seats in play");
    return done();
  }
  const Json& stats = j.contains("stats") ? j["stats"] : Json();
  if (!stats.is_array() || stats.size() != 5) {
    r.Fail("no stats");
    return done();
  }
  for (std::size_t i = 0; i < 5; ++i) {
    if (!stats[i].is_number_integer() || stats[i].get<long long>() < 0 ||
        stats[i].get<long long>() > kMaxStat) {
      r.Fail("stats damaged");
      return done();
    }
    rec.stats[i] = stats[i].get<int>();
  }
  const Json& log = j.contains("log") ? j["log"] : Json();
  if (!log.is_array()) {
    r.Fail("no log");
    return done();
  }
  std::uint64_t lastDraws = 0;
  for (const Json& e : log) {
    Entry entry;
    std::string kind = e.is_object() && e.contains("kind") && e["kind"].is_string()
                           ? e["kind"].get<std::string>()
                           : "";
    if (kind == "die")
      entry.kind = Kind::Die;
    else if (kind == "pin")
      entry.kind = Kind::Pin;
    else if (kind == "flash")
      entry.kind = Kind::Flash;
    else {
      r.Fail("entry " + std::to_string(rec.entries.size() + 1) + " damaged");
      return done();
    }
    // A pin entry needs a pin from 0 to 3, the other kinds exactly -1. Seat 0 is accepted for
    // flash alone and skips the next check, whereas seat 3 looks up seats[2] and needs it to be
    // on.
    bool fine = r.Int(e, "seat", entry.kind == Kind::Flash ? 0 : 1, 4, entry.seat) &&
                r.Int(e, "pin", entry.kind == Kind::Pin ? 0 : -1, entry.kind == Kind::Pin ? 3 : -1,
                      entry.pin) &&
                r.Unsigned(e, "draws", entry.draws) &&
                r.Int(e, "tableStep", 0, 3, entry.tableStep) &&
                r.Unsigned(e, "digest", entry.digest);
    if (!fine) return done();
    if (entry.seat > 0 && !rec.seats[static_cast<std::size_t>(entry.seat - 1)].on) {
      r.Fail("entry " + std::to_string(rec.entries.size() + 1) + " names a seat not in play");
      return done();
    }
    // The dice are drawn one after another: a count that goes back is damage.
    if (entry.draws < lastDraws) {
      r.Fail("entry " + std::to_string(rec.entries.size() + 1) + " out of order");
      return done();
    }
    // Equal counts pass: draws of 4, 4, 7 are accepted, 4 followed by 3 is not. An entry is
    // appended only after all its checks, so with two accepted the next one out of order is
    // reported as entry 3.
    lastDraws = entry.draws;
    rec.entries.push_back(entry);
  }
  return done();
}

}  // namespace brisquel
