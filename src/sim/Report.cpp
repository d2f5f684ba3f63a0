#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace brisquel::sim {

Spread Spread::Of(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  std::size_t n = values.size();
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
  s.p95 = values[std::max<std::size_t>(rank, 1) - 1];
  return s;
}

Share Share::Of(std::int64_t hits, std::int64_t total) {
  Share s;
  if (total <= 0) return s;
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

Report Report::From(const RunConfig& config, const std::vector<MatchRecord>& records,
                    double wallSeconds) {
  Report r;
  r.config = config;
  r.matches = static_cast<std::int64_t>(records.size());
  r.wallSeconds = wallSeconds;
  r.matchesPerSecond = wallSeconds > 0.0 ? static_cast<double>(r.matches) / wallSeconds : 0.0;
  std::vector<int> ids = SeatsInPlay(config.match.seats);
  std::size_t seatCount = ids.size();
  std::vector<double> seconds, turns, moves;
  std::vector<std::vector<std::int64_t>> placeHits(seatCount,
                                                   std::vector<std::int64_t>(seatCount, 0));
  std::vector<std::int64_t> throws(seatCount), drawn(seatCount), shown(seatCount), made(seatCount),
      suffered(seatCount);
  std::int64_t completed = 0;
  for (const MatchRecord& m : records) {
    if (m.stuck) {
      ++r.stuck;
      continue;
    }
    ++completed;
    seconds.push_back(m.gameSeconds);
    turns.push_back(m.turns);
    moves.push_back(m.moves);
    for (const SeatRecord& s : m.seats) {
      auto at = std::find(ids.begin(), ids.end(), s.id);
      if (at == ids.end()) continue;
      auto i = static_cast<std::size_t>(at - ids.begin());
      if (s.place >= 1 && s.place <= static_cast<int>(seatCount)) {
        ++placeHits[i][static_cast<std::size_t>(s.place - 1)];
      }
      throws[i] += s.throws;
      drawn[i] += s.sixesDrawn;
      shown[i] += s.sixesShown;
      made[i] += s.strikesMade;
      suffered[i] += s.strikesSuffered;
    }
  }
  r.gameSeconds = Spread::Of(seconds);
  r.turns = Spread::Of(turns);
  r.moves = Spread::Of(moves);
  auto per = [](std::int64_t a, std::int64_t b) {
    return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
  };
  for (std::size_t i = 0; i < seatCount; ++i) {
    Seat s;
    s.id = ids[i];
    for (std::size_t p = 0; p < seatCount; ++p)
      s.places.push_back(Share::Of(placeHits[i][p], completed));
    s.sixesDrawnPerThrow = per(drawn[i], throws[i]);
    s.sixesShownPerThrow = per(shown[i], throws[i]);
    s.strikesMadePerMatch = per(made[i], completed);
    s.strikesSufferedPerMatch = per(suffered[i], completed);
    r.seats.push_back(s);
  }
  return r;
}

nlohmann::json Report::ToJson() const {
  auto spread = [](const Spread& s) {
    return nlohmann::json{{"mean", s.mean}, {"median", s.median}, {"p95", s.p95}};
  };
  nlohmann::json seatList = nlohmann::json::array();
  for (const Seat& s : seats) {
    nlohmann::json places = nlohmann::json::array();
    for (std::size_t p = 0; p < s.places.size(); ++p) {
      places.push_back({{"place", p + 1},
                        {"share", s.places[p].share},
                        {"low", s.places[p].low},
                        {"high", s.places[p].high}});
    }
    seatList.push_back({{"seat", s.id},
                        {"places", places},
                        {"sixesDrawnPerThrow", s.sixesDrawnPerThrow},
                        {"sixesShownPerThrow", s.sixesShownPerThrow},
                        {"strikesMadePerMatch", s.strikesMadePerMatch},
                        {"strikesSufferedPerMatch", s.strikesSufferedPerMatch}});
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
          {"matchesPerSecond", matchesPerSecond},
          {"stuck", stuck},
          {"gameSeconds", spread(gameSeconds)},
          {"turns", spread(turns)},
          {"moves", spread(moves)},
          {"perSeat", seatList}};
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
  std::snprintf(line, sizeof line, "%d jobs, %.2f s wall, %.1f matches/s, %lld stuck\n",
                config.jobs, wallSeconds, matchesPerSecond, static_cast<long long>(stuck));
  out << line;
  out << "per match         mean    median       p95\n";
  const std::pair<const char*, const Spread*> rows[] = {
      {"game seconds", &gameSeconds}, {"turns", &turns}, {"moves", &moves}};
  for (const auto& [name, s] : rows) {
    std::snprintf(line, sizeof line, "%-12s %9.1f %9.1f %9.1f\n", name, s->mean, s->median, s->p95);
    out << line;
  }
  out << "seat";
  for (std::size_t p = 1; p <= seats.size(); ++p) {
    std::snprintf(line, sizeof line, "  place %zu (95%%)      ", p);
    out << line;
  }
  out << "  sixes/throw drawn shown  strikes/match made suffered\n";
  for (const Seat& s : seats) {
    std::snprintf(line, sizeof line, "%4d", s.id);
    out << line;
    for (const Share& place : s.places) {
      std::snprintf(line, sizeof line, "  %5.1f%% (%4.1f-%4.1f)", 100.0 * place.share,
                    100.0 * place.low, 100.0 * place.high);
      out << line;
    }
    std::snprintf(line, sizeof line, "              %.4f %.4f               %.3f    %.3f\n",
                  s.sixesDrawnPerThrow, s.sixesShownPerThrow, s.strikesMadePerMatch,
                  s.strikesSufferedPerMatch);
    out << line;
  }
}

}  // namespace brisquel::sim
