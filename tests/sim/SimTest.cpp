/*
 * Checks that a simulated match depends only on its configuration and seed, that jumping the clock
 * or splitting a run over processes changes no record, and that the report gives no figure where
 * it has no sample. PlayMatch yields one record, PlayRange hands over those of a run one by one,
 * and Report::From condenses them. Whole records are mostly compared as dumped JSON, so a
 * difference in any written field fails. The last test runs the game binary itself and skips when
 * there is none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/MatchRunner.h"
#include "sim/Report.h"
#include "sim/RunBrisquel.h"
#include "sim/Workers.h"
#include "support/TempDir.h"

namespace brisquel::sim {
namespace {

// Reduces a record's text to one 64-bit number, so that a test can hold a single expected value.
// The multiplication wraps modulo 2^64, which unsigned arithmetic guarantees, and reading bytes as
// unsigned char keeps those above 127 from being sign-extended. Changing the start value, the
// factor or the order of the two steps changes the expected hash.
std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

TEST(SimTest, ASeededFourCpuMatchPlaysTheSameEveryTime) {
  MatchConfig config;
  MatchRecord r = PlayMatch(config, 20261223, 0);
  ASSERT_FALSE(r.stuck);
  std::vector<int> places;
  for (const SeatRecord& s : r.seats) places.push_back(s.place);
  // Sorted, the places must be exactly 1 to 4, whoever won: no place is missing or given twice.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
  // Any change to the rules, the timing or the random draws moves this value.
  EXPECT_EQ(Fnv1a(r.ToJson().dump()), 12400111273370672566ULL) << r.ToJson().dump();
}

TEST(SimTest, TheClockJumpChangesNothingInTheRecords) {
  for (bool flash : {false, true}) {
    MatchConfig jumping;
    jumping.seats = flash ? 3 : 4;
    jumping.flash = flash;
    MatchConfig stepping = jumping;
    // The copy differs in this one switch, so any difference between the records comes from the
    // jump.
    stepping.timeJump = false;
    for (std::uint64_t seed : {3ULL, 4ULL}) {
      std::string a = PlayMatch(jumping, seed, 0).ToJson().dump();
      std::string b = PlayMatch(stepping, seed, 0).ToJson().dump();
      EXPECT_EQ(a, b) << "seed " << seed << (flash ? " with flash" : "");
    }
  }
}

// Whatever the seats, the rule set, the speed and the first seat, and on a scene reused from
// match to match as the workers play them, jumping the clock leaves every record as stepping
// every frame does, down to the faces drawn.
TEST(SimTest, TheClockJumpChangesNoRecordOfAnySetUp) {
  struct SetUp {
    int seats;
    int rules;
    bool flash;
    bool firstRandom;
  };
  const SetUp table[] = {
      {2, 1, false, false}, {2, 2, true, true}, {2, 3, false, true}, {3, 1, true, false},
      {3, 2, false, true},  {3, 3, true, true}, {4, 1, false, true}, {4, 2, true, false},
      {4, 3, false, false}, {4, 3, true, true},
  };
  std::uint64_t seed = 31;
  for (const SetUp& s : table) {
    MatchConfig jumping;
    jumping.seats = s.seats;
    jumping.rules = s.rules;
    jumping.flash = s.flash;
    jumping.firstRandom = s.firstRandom;
    MatchConfig stepping = jumping;
    stepping.timeJump = false;
    // One game per process at a time: the stepped matches first, then the reused scene's.
    std::vector<std::string> stepped;
    for (int i = 0; i < 2; ++i) {
      // The wire form includes the faces drawn, which ToJson leaves out.
      stepped.push_back(PlayMatch(stepping, seed + i, i).ToWireJson().dump());
    }
    // Lives until the end of the loop body, so its scene is gone before the next row's PlayMatch
    // needs one.
    MatchTable reused(jumping);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(std::to_string(s.seats) + " seats, rules " + std::to_string(s.rules) +
                   (s.flash ? ", flash" : "") + (s.firstRandom ? ", random first" : "") +
                   ", seed " + std::to_string(seed + i));
      EXPECT_EQ(reused.Play(seed + i, i).ToWireJson().dump(), stepped[static_cast<std::size_t>(i)]);
    }
    // Each row uses two seeds of its own: 31 and 32 for the first, 49 and 50 for the tenth.
    seed += 2;
  }
}

TEST(SimTest, AnyMatchOfARunPlaysAgainFromItsOwnSeed) {
  RunConfig run;
  run.match.seats = 2;
  run.match.rules = 3;
  run.seed = 40;
  run.matches = 3;
  std::vector<MatchRecord> records;
  PlayRange(run, 0, run.matches, [&](const MatchRecord& r) { records.push_back(r); });
  ASSERT_EQ(records.size(), 3u);
  // Match i of a run gets the run's seed plus i, here 40 + 2 = 42. The recorded seed and the index
  // are therefore enough to play it again alone.
  MatchRecord again = PlayMatch(run.match, records[2].seed, 2);
  EXPECT_EQ(records[2].seed, 42u);
  EXPECT_EQ(again.ToJson().dump(), records[2].ToJson().dump());
  EXPECT_EQ(MatchRecord::FromJson(records[1].ToJson()).ToJson(), records[1].ToJson());
}

// Both matches use seed 9. Places and throws agree only if the speed neither adds nor reorders
// random draws.
TEST(SimTest, FlashSpeedShortensTheGameTimeButNotTheOutcome) {
  MatchConfig normal;
  normal.seats = 2;
  MatchConfig flash = normal;
  flash.flash = true;
  MatchRecord a = PlayMatch(normal, 9, 0);
  MatchRecord b = PlayMatch(flash, 9, 0);
  EXPECT_LT(b.gameSeconds, a.gameSeconds);
  ASSERT_EQ(a.seats.size(), b.seats.size());
  for (std::size_t i = 0; i < a.seats.size(); ++i) {
    EXPECT_EQ(a.seats[i].place, b.seats[i].place);
    EXPECT_EQ(a.seats[i].throws, b.seats[i].throws);
  }
}

TEST(SimTest, TheStrengthRuleShowsInTheSixes) {
  // The period says how often a six is replaced: 0 switches the rule off, 2 replaces every second
  // one.
  auto sixes = [](int period) {
    RunConfig run;
    run.matches = 4;
    run.match.aiControl = period;
    std::vector<MatchRecord> records;
    PlayRange(run, 0, run.matches, [&](const MatchRecord& r) { records.push_back(r); });
    return Report::From(run, records, 1.0);
  };
  Report none = sixes(0);
  Report half = sixes(2);
  for (std::size_t i = 0; i < 4; ++i) {
    // The figures are optional and empty without throws, so they are checked before they are
    // dereferenced.
    ASSERT_TRUE(none.seats[i].sixesShownPerThrow && half.seats[i].sixesShownPerThrow);
    EXPECT_DOUBLE_EQ(*none.seats[i].sixesShownPerThrow, *none.seats[i].sixesDrawnPerThrow);
    // Makes sure there are sixes to replace; a fair die gives about 0.167.
    EXPECT_GT(*half.seats[i].sixesDrawnPerThrow, 0.1);
    // Every second six of a seat in a match is replaced.
    EXPECT_LT(*half.seats[i].sixesShownPerThrow, 0.7 * *half.seats[i].sixesDrawnPerThrow);
  }
}

TEST(SimTest, AMatchThatCannotEndIsReportedStuck) {
  // Four CPU seats need far more than a minute of game time for a match.
  MatchConfig config;
  config.maxGameSeconds = 60.0;
  MatchRecord r = PlayMatch(config, 1, 0);
  EXPECT_TRUE(r.stuck);
  // The tolerance leaves room for the clock to pass the limit a little before the match is cut
  // off.
  EXPECT_NEAR(r.gameSeconds, 60.0, 1.0);
}

TEST(SimTest, SpreadsAndSharesOfTheReport) {
  // The input is unsorted on purpose. The 95th percentile is a value of the sample, taken by rank:
  // 0.95 * 5 = 4.75 rounds up to the fifth value, and for 1 to 100 the rank is 95. The median of
  // an even count is the mean of the middle two, here 2 and 3.
  Spread s = Spread::Of({5, 1, 3, 2, 4}).value();
  EXPECT_DOUBLE_EQ(s.mean, 3.0);
  EXPECT_DOUBLE_EQ(s.median, 3.0);
  EXPECT_DOUBLE_EQ(s.p95, 5.0);
  EXPECT_DOUBLE_EQ(Spread::Of({1, 2, 3, 4}).value().median, 2.5);
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  EXPECT_DOUBLE_EQ(Spread::Of(hundred).value().p95, 95.0);
  Share half = Share::Of(50, 100).value();
  EXPECT_DOUBLE_EQ(half.share, 0.5);
  // The bounds are the Wilson score interval at 95%. Unlike the plain normal interval it keeps
  // some width at a share of 0: with z = 1.96, 0 of 10 gives an upper bound of 3.84 / 13.84, about
  // 0.2775.
  EXPECT_NEAR(half.low, 0.4038, 1e-4);
  EXPECT_NEAR(half.high, 0.5962, 1e-4);
  Share none = Share::Of(0, 10).value();
  EXPECT_DOUBLE_EQ(none.low, 0.0);
  EXPECT_NEAR(none.high, 0.2775, 1e-4);
  // Nothing to measure gives no figure, not a zero.
  EXPECT_FALSE(Spread::Of({}).has_value());
  EXPECT_FALSE(Share::Of(0, 0).has_value());
}

TEST(SimTest, TheReportCountsStuckMatchesApart) {
  RunConfig run;
  run.match.seats = 2;
  // Takes the places of seats 1 and 3, with 0 for a seat that never finished. The seat records are
  // filled by position, so the order of the fields in SeatRecord matters: 2 sixes drawn in 10
  // throws give the 0.2 expected below.
  auto match = [](int first, int third, bool stuck, double seconds) {
    MatchRecord r;
    r.stuck = stuck;
    r.gameSeconds = seconds;
    r.turns = 10;
    r.seats = {{1, first, 5, 4, 10, 2, 1, 3, 1}, {3, third, 5, 4, 10, 1, 1, 1, 3}};
    return r;
  };
  std::vector<MatchRecord> records = {match(1, 2, false, 100), match(2, 1, false, 300),
                                      match(1, 2, false, 200), match(0, 0, true, 14400)};
  Report rep = Report::From(run, records, 2.0);
  EXPECT_EQ(rep.matches, 4);
  EXPECT_EQ(rep.stuck, 1);
  // The rate covers the stuck match too: 4 matches in 2 seconds.
  EXPECT_DOUBLE_EQ(rep.matchesPerSecond.value(), 2.0);
  ASSERT_TRUE(rep.gameSeconds.has_value());
  // The median is that of 100, 200 and 300; with the stuck match's 14400 it would be 250.
  EXPECT_DOUBLE_EQ(rep.gameSeconds->median, 200.0);
  ASSERT_EQ(rep.seats.size(), 2u);
  EXPECT_EQ(rep.seats[0].id, 1);
  ASSERT_TRUE(rep.seats[0].places[0] && rep.seats[1].places[0]);
  // Shares divide by the three matches that ended, not by all four.
  EXPECT_DOUBLE_EQ(rep.seats[0].places[0]->share, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(rep.seats[1].places[0]->share, 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(rep.seats[0].sixesDrawnPerThrow.value(), 0.2);
  EXPECT_DOUBLE_EQ(rep.seats[0].strikesMadePerMatch.value(), 3.0);
  nlohmann::json j = rep.ToJson();
  for (const char* key : {"matches", "jobs", "wallSeconds", "matchesPerSecond", "stuck",
                          "gameSeconds", "turns", "moves", "perSeat"}) {
    EXPECT_TRUE(j.contains(key)) << key;
  }
}

// Zeros would read as measurements: a seat that never placed, a match of no seconds.
TEST(SimTest, FiguresWithoutASampleAreNoData) {
  RunConfig run;
  run.match.seats = 3;
  run.jobs = 8;
  run.matches = 2;
  MatchRecord stuck;
  stuck.stuck = true;
  stuck.gameSeconds = 14400;
  stuck.seats = {
      {1, 0, 5, 4, 10, 2, 1, 3, 1}, {2, 0, 5, 4, 10, 1, 1, 1, 3}, {3, 0, 0, 0, 0, 0, 0, 0, 0}};
  // No match ended and the wall time is zero, so neither the spreads nor the rate have anything to
  // divide by.
  Report rep = Report::From(run, {stuck, stuck}, 0.0);
  EXPECT_EQ(rep.stuck, 2);
  EXPECT_EQ(rep.config.jobs, 2) << "one worker per match at most";
  nlohmann::json j = rep.ToJson();
  EXPECT_TRUE(j["matchesPerSecond"].is_null());
  for (const char* spread : {"gameSeconds", "turns", "moves"}) {
    for (const char* field : {"mean", "median", "p95"}) {
      EXPECT_TRUE(j[spread][field].is_null()) << spread << "." << field;
    }
  }
  ASSERT_EQ(j["perSeat"].size(), 3u);
  for (const auto& seat : j["perSeat"]) {
    ASSERT_EQ(seat["places"].size(), 3u);
    for (const auto& place : seat["places"]) {
      for (const char* field : {"share", "low", "high"}) EXPECT_TRUE(place[field].is_null());
    }
    for (const char* field : {"sixesDrawnPerThrow", "sixesShownPerThrow", "strikesMadePerMatch",
                              "strikesSufferedPerMatch"}) {
      EXPECT_TRUE(seat[field].is_null()) << field;
    }
  }
  std::ostringstream table;
  rep.PrintTable(table);
  // Looks through the printed table for zeros standing where a figure is missing.
  EXPECT_EQ(table.str().find("0.0%"), std::string::npos) << table.str();
  EXPECT_EQ(table.str().find(" 0.0 "), std::string::npos) << table.str();
  EXPECT_NE(table.str().find("game seconds   no data   no data   no data"), std::string::npos)
      << table.str();

  // One match ended: its figures stand, and only a seat that never threw has no sixes per throw.
  MatchRecord ended;
  ended.gameSeconds = 500;
  ended.turns = 10;
  ended.seats = {
      {1, 1, 5, 4, 10, 2, 1, 3, 1}, {2, 2, 5, 4, 10, 1, 1, 1, 3}, {3, 3, 0, 0, 0, 0, 0, 0, 0}};
  Report partial = Report::From(run, {stuck, ended}, 1.0);
  ASSERT_TRUE(partial.gameSeconds.has_value());
  EXPECT_DOUBLE_EQ(partial.gameSeconds->mean, 500.0);
  EXPECT_DOUBLE_EQ(partial.seats[2].places[2].value().share, 1.0);
  // No strikes in one ended match is a real measurement, so it stays 0.0, while sixes per throw
  // would divide by zero throws.
  EXPECT_DOUBLE_EQ(partial.seats[2].strikesMadePerMatch.value(), 0.0);
  EXPECT_FALSE(partial.seats[2].sixesDrawnPerThrow.has_value());
  EXPECT_DOUBLE_EQ(partial.seats[0].sixesDrawnPerThrow.value(), 0.2);
  nlohmann::json pj = partial.ToJson();
  EXPECT_TRUE(pj["perSeat"][2]["sixesShownPerThrow"].is_null());
  EXPECT_EQ(pj["perSeat"][2]["strikesMadePerMatch"], 0.0);
}

// Collects standard output only. The status is the raw value from pclose, fit for comparing with
// 0, and stays untouched when the pipe cannot be opened. Reading to the end comes before pclose,
// which waits for the command to finish.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  status = pclose(pipe);
  return out;
}

TEST(SimTest, WorkerProcessesGiveTheSameRecordsAsOneProcess) {
  std::filesystem::path bin = cli::GameBinary();
  if (bin.empty() || !std::filesystem::exists(bin))
    GTEST_SKIP() << "no game binary beside the assets";
  testsupport::TempDir dir;
  // Seven matches do not divide evenly among three workers, so the merged records must keep their
  // order with uneven shares.
  std::string common = bin.string() + " simulate --matches 7 --seats 3 --seed 11 --json";
  int status = 0;
  std::string one =
      RunCommand(common + " --jobs 1 --records " + (dir.path / "one").string(), status);
  if (status != 0 && one.empty()) GTEST_SKIP() << "this binary has no simulate command";
  ASSERT_EQ(status, 0);
  std::string three =
      RunCommand(common + " --jobs 3 --records " + (dir.path / "three").string(), status);
  ASSERT_EQ(status, 0);
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read(dir.path / "one"), read(dir.path / "three"));
  nlohmann::json a = nlohmann::json::parse(one), b = nlohmann::json::parse(three);
  EXPECT_EQ(b["jobs"], 3);
  for (auto* j : {&a, &b}) {
    // These fields describe how the run was carried out and differ between the two; the rest must
    // be equal.
    j->erase("jobs");
    j->erase("wallSeconds");
    j->erase("matchesPerSecond");
  }
  EXPECT_EQ(a, b);
  // The records file holds one line per match.
  std::string lines = read(dir.path / "one");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7);
}

}  // namespace
}  // namespace brisquel::sim
