// The simulator's dice table: the die's own draws per seat, the sixes the strength rule replaced
// and the fairness figure.
#include <gtest/gtest.h>

#include <sstream>

#include "sim/MatchRunner.h"
#include "sim/Report.h"
#include "sim/Workers.h"

namespace brisquel::sim {
namespace {

// Adds up the raw records again for each seat and compares the sums with the report's table. A six
// replaced by the rule still counts as drawn, which is why the drawn faces can be fair while fewer
// sixes are shown.
TEST(DiceTableTest, OverManyMatchesTheDiesOwnDrawsAreFairWhileTheRuleReplacesSixes) {
  RunConfig run;
  run.match.seats = 2;
  run.matches = 200;
  run.seed = 7;
  std::vector<MatchRecord> records;
  PlayRange(run, 0, run.matches, [&](const MatchRecord& r) { records.push_back(r); });
  Report rep = Report::From(run, records, 1.0);
  // A stuck match is left out of the report, but the loops below add up every record, so the sums
  // agree only when none is stuck.
  ASSERT_EQ(rep.stuck, 0);
  nlohmann::json dice = rep.ToJson().at("dice");
  ASSERT_EQ(dice.at("perSeat").size(), 2u);
  std::int64_t allThrows = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const nlohmann::json& seat = dice["perSeat"][i];
    // A match of two seats uses the ids 1 and 3, so the position in perSeat is not the id.
    int id = i == 0 ? 1 : 3;
    EXPECT_EQ(seat["seat"], id);
    std::int64_t throws = 0, drawn = 0, replaced = 0;
    for (const MatchRecord& m : records) {
      for (const SeatRecord& s : m.seats) {
        if (s.id != id) continue;
        throws += s.throws;
        drawn += s.sixesDrawn;
        replaced += s.sixesDrawn - s.sixesShown;
      }
    }
    EXPECT_EQ(seat["throws"], throws);
    EXPECT_EQ(seat["faces"][5], drawn);
    EXPECT_EQ(seat["sixesReplaced"], replaced);
    // The default strength rule replaces every third six of a CPU seat in a match.
    EXPECT_GT(replaced, drawn / 10) << "seat " << id;
    std::int64_t sum = 0;
    for (std::size_t f = 0; f < 6; ++f) {
      std::int64_t n = seat["faces"][f].get<std::int64_t>();
      sum += n;
      double share = static_cast<double>(n) / static_cast<double>(throws);
      // The tolerance is a tenth of the fair share, so each face may take from 0.15 to about 0.183
      // of the throws.
      EXPECT_NEAR(share, 1.0 / 6.0, 0.1 / 6.0) << "seat " << id << " face " << f + 1;
    }
    EXPECT_EQ(sum, throws);
    EXPECT_GE(seat["chiSquare"].get<double>(), 0.0);
    EXPECT_GT(seat["pValue"].get<double>(), 0.0);
    EXPECT_LE(seat["pValue"].get<double>(), 1.0);
    EXPECT_EQ(seat["verdict"], "looks fair") << seat.dump();
    allThrows += throws;
  }
  EXPECT_EQ(dice["all"]["throws"], allThrows);
  EXPECT_EQ(dice["all"]["sixesReplaced"], rep.dice[0].sixesReplaced + rep.dice[1].sixesReplaced);

  std::ostringstream table;
  rep.PrintTable(table);
  EXPECT_NE(table.str().find("dice: faces as the die drew them"), std::string::npos);
  EXPECT_NE(table.str().find(" all "), std::string::npos) << table.str();
  EXPECT_NE(table.str().find("looks fair"), std::string::npos) << table.str();
}

TEST(DiceTableTest, TheFacesTravelFromWorkersButStayOutOfTheRecordsFile) {
  MatchConfig config;
  config.seats = 3;
  MatchRecord r = PlayMatch(config, 5, 0);
  ASSERT_FALSE(r.seats.empty());
  for (const SeatRecord& s : r.seats) {
    int sum = 0;
    for (int n : s.faces) sum += n;
    EXPECT_EQ(sum, s.throws) << "seat " << s.id;
    EXPECT_EQ(s.faces[5], s.sixesDrawn) << "seat " << s.id;
    EXPECT_EQ(s.sixesReplaced, s.sixesDrawn - s.sixesShown) << "seat " << s.id;
  }
  // The wire form must bring the faces and the replaced count back. They are compared one by one
  // because ToJson leaves the faces out and would not show their loss.
  MatchRecord back = MatchRecord::FromJson(r.ToWireJson());
  ASSERT_EQ(back.seats.size(), r.seats.size());
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    EXPECT_EQ(back.seats[i].faces, r.seats[i].faces);
    EXPECT_EQ(back.seats[i].sixesReplaced, r.seats[i].sixesReplaced);
  }
  EXPECT_EQ(back.ToJson(), r.ToJson());
  EXPECT_FALSE(r.ToJson()["seats"][0].contains("faces"));
}

TEST(DiceTableTest, WithoutAThrowTheFairnessIsNoData) {
  RunConfig run;
  run.match.seats = 2;
  run.matches = 1;
  MatchRecord stuck;
  stuck.stuck = true;
  // Seat 1 carries five throws and matching faces, which would appear in the table if the stuck
  // match were counted.
  stuck.seats = {{1, 0, 1, 0, 5, 1, 1, 0, 0, {1, 1, 1, 1, 0, 1}, 0}, {3, 0, 0, 0, 0, 0, 0, 0, 0}};
  Report rep = Report::From(run, {stuck}, 1.0);
  nlohmann::json dice = rep.ToJson()["dice"];
  // With no throws the expected count per face is zero, so chi-square cannot be computed and both
  // figures are null rather than 0.
  for (const nlohmann::json* row : {&dice["perSeat"][0], &dice["perSeat"][1], &dice["all"]}) {
    EXPECT_EQ((*row)["throws"], 0) << "a stuck match counts for nothing";
    EXPECT_TRUE((*row)["chiSquare"].is_null());
    EXPECT_TRUE((*row)["pValue"].is_null());
    EXPECT_EQ((*row)["verdict"], "too few throws to tell");
  }
  std::ostringstream table;
  rep.PrintTable(table);
  EXPECT_NE(table.str().find("no data   no data  too few throws to tell"), std::string::npos)
      << table.str();
}

}  // namespace
}  // namespace brisquel::sim
