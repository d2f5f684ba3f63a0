/*
 * Boils played matches down to statistics and writes them out as JSON or as a text table. Records
 * are folded one at a time into a tally of value counts and per-seat sums, and finishing the tally
 * turns these into means, percentiles, shares with intervals and dice fairness. Per-seat vectors
 * are indexed by a seat's position in `ids`, not by its id. A figure without data stays an empty
 * optional right up to the output, where it becomes null in JSON and "no data" in the table.
 */
#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace brisquel::sim {

std::optional<Spread> Spread::Of(const std::vector<double>& values) {
  std::map<double, std::int64_t> counts;
  for (double v : values) ++counts[v];
  return OfCounts(counts);
}

// Works on value counts instead of a sorted list: the map's ascending keys stand for the sorted
// sample. For {1: 2, 5: 1, 9: 1}, n is 4, the mean 16 / 4 = 4, the median (1 + 5) / 2 = 3, and the
// 95th percentile is rank 4, so 9. Counts that add up to zero give no spread.
std::optional<Spread> Spread::OfCounts(const std::map<double, std::int64_t>& counts) {
  std::int64_t n = 0;
  double sum = 0.0;
  for (const auto& [value, count] : counts) {
    n += count;
    sum += value * static_cast<double>(count);
  }
  if (n == 0) return std::nullopt;
  // The value at a rank (0-based) of the sorted sample.
  auto at = [&counts](std::int64_t rank) {
    for (const auto& [value, count] : counts) {
      // `rank` is the lambda's own copy and shrinks by each group passed. With {1: 2, 5: 1}, rank
      // 2 is not below 2, becomes 0, and is below 1, so the answer is 5.
      if (rank < count) return value;
      rank -= count;
    }
    // The ranks asked for below stay under n, so the loop finds them; this return needs a map that
    // is not empty, which the check for n == 0 ensures.
    return counts.rbegin()->first;
  };
  Spread s;
  s.mean = sum / static_cast<double>(n);
  s.median = n % 2 == 1 ? at(n / 2) : (at(n / 2 - 1) + at(n / 2)) / 2.0;
  // Nearest-rank percentile: the rank counts from 1, hence the - 1 for `at`. For n = 10, 9.5
  // rounds up to 10 and picks the largest value; for n = 50, 47.5 gives 48, index 47.
  auto rank = static_cast<std::int64_t>(std::ceil(0.95 * static_cast<double>(n)));
  s.p95 = at(std::max<std::int64_t>(rank, 1) - 1);
  return s;
}

// The Wilson score interval at 95%, which keeps a sensible width for small samples and for shares
// of 0 or 1. 5 hits of 10 give 0.5 with about 0.237 to 0.763; 0 of 10 give 0 with about 0 to
// 0.278. `hits` must lie between 0 and `total`, or the square root may be taken of a negative
// number.
std::optional<Share> Share::Of(std::int64_t hits, std::int64_t total) {
  if (total <= 0) return std::nullopt;
  Share s;
  constexpr double z = 1.959963984540054;
  double n = static_cast<double>(total);
  double p = static_cast<double>(hits) / n;
  double denom = 1.0 + z * z / n;
  double centre = (p + z * z / (2.0 * n)) / denom;
  double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denom;
  s.share = p;
  s.low = std::max(0.0, centre - half);
  s.high = std::min(1.0, centre + half);
  return s;
}

// The order of the records does not matter: the tally holds integer sums and sorted counts, so the
// same set of records gives the same figures.
Report Report::From(const RunConfig& config, const std::vector<MatchRecord>& records,
                    double wallSeconds) {
  ReportTally tally(config);
  for (const MatchRecord& m : records) tally.Add(m);
  return tally.Finish(wallSeconds);
}

// The vectors are sized from `ids`, so `ids` has to be declared ahead of them in the class:
// members are initialised in declaration order, not in the order written here.
ReportTally::ReportTally(const RunConfig& config)
    : config(config),
      ids(SeatsInPlay(config.match.seats)),
      placeHits(ids.size(), std::vector<std::int64_t>(ids.size(), 0)),
      throws(ids.size()),
      drawn(ids.size()),
      shown(ids.size()),
      made(ids.size()),
      suffered(ids.size()),
      dice(ids.size()) {}

void ReportTally::Add(const MatchRecord& m) {
  ++matches;
  // A stuck match counts towards `matches` and `stuck` only. Its places and sums are unfinished,
  // and the per-match figures divide by `completed`.
  if (m.stuck) {
    ++stuck;
    return;
  }
  ++completed;
  ++seconds[m.gameSeconds];
  ++turns[m.turns];
  ++moves[m.moves];
  for (const SeatRecord& s : m.seats) {
    auto at = std::find(ids.begin(), ids.end(), s.id);
    if (at == ids.end()) continue;
    // Position, not id: with two seats `ids` is {1, 3}, so seat 3 lands at index 1.
    auto i = static_cast<std::size_t>(at - ids.begin());
    // Keeps the index in range. A seat without a valid place gets no hit, so its shares then add
    // up to less than 1.
    if (s.place >= 1 && s.place <= static_cast<int>(ids.size())) {
      ++placeHits[i][static_cast<std::size_t>(s.place - 1)];
    }
    throws[i] += s.throws;
    drawn[i] += s.sixesDrawn;
    shown[i] += s.sixesShown;
    made[i] += s.strikesMade;
    suffered[i] += s.strikesSuffered;
    // A seat read from a record without `faces` has zeros here: it adds to the throws and sixes
    // above but nothing to the dice test.
    for (std::size_t f = 0; f < 6; ++f) dice[i].faces[f] += s.faces[f];
    dice[i].sixesReplaced += s.sixesReplaced;
  }
}

// Changes nothing in the tally, so it can be called midway and again after more matches are added;
// the dice entries are completed in a copy.
Report ReportTally::Finish(double wallSeconds) const {
  Report r;
  r.config = config;
  // Reports the workers in use in place of the configured number.
  r.config.jobs = config.WorkersUsed();
  r.matches = matches;
  r.stuck = stuck;
  r.wallSeconds = wallSeconds;
  if (wallSeconds > 0.0) r.matchesPerSecond = static_cast<double>(r.matches) / wallSeconds;
  r.gameSeconds = Spread::OfCounts(seconds);
  r.turns = Spread::OfCounts(turns);
  r.moves = Spread::OfCounts(moves);
  // Sixes are divided by the seat's throws, strikes by the completed matches; either divisor may
  // be zero, which yields no figure.
  auto per = [](std::int64_t a, std::int64_t b) -> std::optional<double> {
    if (b <= 0) return std::nullopt;
    return static_cast<double>(a) / static_cast<double>(b);
  };
  std::vector<Report::Dice> seatDice = dice;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Report::Seat s;
    s.id = ids[i];
    for (std::size_t p = 0; p < ids.size(); ++p)
      s.places.push_back(Share::Of(placeHits[i][p], completed));
    s.sixesDrawnPerThrow = per(drawn[i], throws[i]);
    s.sixesShownPerThrow = per(shown[i], throws[i]);
    s.strikesMadePerMatch = per(made[i], completed);
    s.strikesSufferedPerMatch = per(suffered[i], completed);
    r.seats.push_back(s);
    seatDice[i].id = ids[i];
    seatDice[i].fairness = DiceFairness::Of(seatDice[i].faces);
    for (std::size_t f = 0; f < 6; ++f) r.diceAll.faces[f] += seatDice[i].faces[f];
    r.diceAll.sixesReplaced += seatDice[i].sixesReplaced;
  }
  // The fairness of all dice together is tested on the summed faces, so it has to follow the loop;
  // it is not combined from the seats' own results.
  r.diceAll.fairness = DiceFairness::Of(r.diceAll.faces);
  r.dice = std::move(seatDice);
  return r;
}

namespace {

// A missing figure is written as null, so the key is present in every report.
nlohmann::json Figure(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// A table cell `width` wide: the figure in `format`, or "no data".
std::string Cell(const std::optional<double>& value, const char* format, int width) {
  // `format` must take exactly one double. Width 0 means no padding, and a text wider than `width`
  // is kept whole, pushing the row out of line.
  char text[64];
  if (value) {
    std::snprintf(text, sizeof text, format, *value);
  } else {
    std::snprintf(text, sizeof text, "%s", "no data");
  }
  char cell[80];
  std::snprintf(cell, sizeof cell, "%*s", width, text);
  return cell;
}

// One field of a figure that may be missing.
template <typename T>
std::optional<double> Part(const std::optional<T>& figure, double T::*field) {
  if (!figure) return std::nullopt;
  return (*figure).*field;
}

// A test of no throw has no statistic to show.
std::optional<double> Statistic(const DiceFairness& f, double DiceFairness::*field) {
  if (f.throws == 0) return std::nullopt;
  return f.*field;
}

// Carries no seat id, so that the row for all dice can share it; DiceJson adds the id to the
// seats' rows.
nlohmann::json DiceRowJson(const Report::Dice& d) {
  return {{"faces", d.faces},
          {"throws", d.fairness.throws},
          {"sixesReplaced", d.sixesReplaced},
          {"chiSquare", Figure(Statistic(d.fairness, &DiceFairness::chiSquare))},
          {"pValue", Figure(Statistic(d.fairness, &DiceFairness::pValue))},
          {"verdict", DiceVerdictText(d.fairness.verdict)}};
}

}  // namespace

nlohmann::json Report::ToJson() const {
  auto spread = [](const std::optional<Spread>& s) {
    return nlohmann::json{{"mean", Figure(Part(s, &Spread::mean))},
                          {"median", Figure(Part(s, &Spread::median))},
                          {"p95", Figure(Part(s, &Spread::p95))}};
  };
  nlohmann::json seatList = nlohmann::json::array();
  for (const Seat& s : seats) {
    nlohmann::json places = nlohmann::json::array();
    for (std::size_t p = 0; p < s.places.size(); ++p) {
      const std::optional<Share>& place = s.places[p];
      // Index p holds place p + 1, as Add stored it.
      places.push_back({{"place", p + 1},
                        {"share", Figure(Part(place, &Share::share))},
                        {"low", Figure(Part(place, &Share::low))},
                        {"high", Figure(Part(place, &Share::high))}});
    }
    seatList.push_back({{"seat", s.id},
                        {"places", places},
                        {"sixesDrawnPerThrow", Figure(s.sixesDrawnPerThrow)},
                        {"sixesShownPerThrow", Figure(s.sixesShownPerThrow)},
                        {"strikesMadePerMatch", Figure(s.strikesMadePerMatch)},
                        {"strikesSufferedPerMatch", Figure(s.strikesSufferedPerMatch)}});
  }
  const MatchConfig& m = config.match;
  return {{"matches", matches},
          {"jobs", config.jobs},
          {"seed", config.seed},
          {"seats", m.seats},
          {"rules", m.rules},
          {"aiControl", m.aiControl},
          {"homeBoost", m.homeBoost},
          {"dice1Blocked", m.dice1Blocked},
          {"flash", m.flash},
          {"first", m.firstRandom ? "random" : "seat1"},
          {"wallSeconds", wallSeconds},
          {"matchesPerSecond", Figure(matchesPerSecond)},
          {"stuck", stuck},
          {"gameSeconds", spread(gameSeconds)},
          {"turns", spread(turns)},
          {"moves", spread(moves)},
          {"perSeat", seatList},
          {"dice", DiceJson()}};
}

nlohmann::json Report::DiceJson() const {
  nlohmann::json perSeat = nlohmann::json::array();
  for (const Dice& d : dice) {
    nlohmann::json seat = DiceRowJson(d);
    seat["seat"] = d.id;
    perSeat.push_back(seat);
  }
  return {{"perSeat", perSeat}, {"all", DiceRowJson(diceAll)}};
}

void Report::PrintTable(std::ostream& out) const {
  char line[256];
  const MatchConfig& m = config.match;
  std::snprintf(line, sizeof line,
                "%lld matches, %d seats, rules %d, AI_CONTROL %d, home boost %d, dice 1 blocked "
                "%d%s%s, seed %llu\n",
                static_cast<long long>(matches), m.seats, m.rules, m.aiControl, m.homeBoost,
                m.dice1Blocked, m.flash ? ", flash" : "", m.firstRandom ? ", random first" : "",
                static_cast<unsigned long long>(config.seed));
  out << line;
  // The string returned by Cell lives until the end of this full statement, so its c_str() stays
  // valid during the call.
  std::snprintf(line, sizeof line, "%d jobs, %.2f s wall, %s matches/s, %lld stuck\n", config.jobs,
                wallSeconds, Cell(matchesPerSecond, "%.1f", 0).c_str(),
                static_cast<long long>(stuck));
  out << line;
  out << "per match         mean    median       p95\n";
  const std::pair<const char*, const std::optional<Spread>*> rows[] = {
      {"game seconds", &gameSeconds}, {"turns", &turns}, {"moves", &moves}};
  for (const auto& [name, s] : rows) {
    std::snprintf(line, sizeof line, "%-12s", name);
    out << line << ' ' << Cell(Part(*s, &Spread::mean), "%.1f", 9) << ' '
        << Cell(Part(*s, &Spread::median), "%.1f", 9) << ' '
        << Cell(Part(*s, &Spread::p95), "%.1f", 9) << '\n';
  }
  out << "seat";
  // The number of seats serves as the number of places, since Finish gives each seat one share per
  // seat in play.
  for (std::size_t p = 1; p <= seats.size(); ++p) {
    std::snprintf(line, sizeof line, "  place %zu (95%%)      ", p);
    out << line;
  }
  out << "  sixes/throw drawn shown  strikes/match made suffered\n";
  for (const Seat& s : seats) {
    std::snprintf(line, sizeof line, "%4d", s.id);
    out << line;
    for (const std::optional<Share>& place : s.places) {
      if (place) {
        std::snprintf(line, sizeof line, "  %5.1f%% (%4.1f-%4.1f)", 100.0 * place->share,
                      100.0 * place->low, 100.0 * place->high);
      } else {
        // Two spaces and 18 characters match the 20 that the figure form takes while its numbers
        // fit their widths, so later columns stay aligned.
        std::snprintf(line, sizeof line, "  %-18s", "no data");
      }
      out << line;
    }
    out << "              " << Cell(s.sixesDrawnPerThrow, "%.4f", 0) << ' '
        << Cell(s.sixesShownPerThrow, "%.4f", 0) << "               "
        << Cell(s.strikesMadePerMatch, "%.3f", 0) << "    "
        << Cell(s.strikesSufferedPerMatch, "%.3f", 0) << '\n';
  }
  PrintDiceTable(out);
}

void Report::PrintDiceTable(std::ostream& out) const {
  char line[256];
  out << "dice: faces as the die drew them, sixes the strength rule replaced, fairness "
         "(chi-square, "
         "5 dof)\n";
  out << "seat         1         2         3         4         5         6  replaced     chi2"
         "   p-value  verdict\n";
  std::vector<const Dice*> rows;
  for (const Dice& d : dice) rows.push_back(&d);
  // The total goes last and through the same loop as the seats. The pointers refer to this
  // report's own members, which stay unchanged while printing.
  rows.push_back(&diceAll);
  for (const Dice* d : rows) {
    // Seat ids start at 1 and Finish sets them on the seats' entries only, so an id that is not
    // positive marks the total.
    if (d->id > 0) {
      std::snprintf(line, sizeof line, "%4d", d->id);
    } else {
      std::snprintf(line, sizeof line, "%4s", "all");
    }
    out << line;
    for (std::int64_t n : d->faces) {
      std::snprintf(line, sizeof line, " %9lld", static_cast<long long>(n));
      out << line;
    }
    std::snprintf(line, sizeof line, " %9lld", static_cast<long long>(d->sixesReplaced));
    out << line << ' ' << Cell(Statistic(d->fairness, &DiceFairness::chiSquare), "%.2f", 8) << ' '
        << Cell(Statistic(d->fairness, &DiceFairness::pValue), "%.4f", 9) << "  "
        << DiceVerdictText(d->fairness.verdict) << '\n';
  }
}

}  // namespace brisquel::sim
