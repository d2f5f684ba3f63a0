// The dice report: the faces each seat's die drew, in a match and in all matches, and the sixes
// the strength rule replaced.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "rules/DiceReport.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

using Faces = std::array<int, 6>;

}  // namespace

// Readable counts in failure messages.
void PrintTo(const DiceCounts& c, std::ostream* out) {
  *out << DiceReport::Format(c);
}

namespace {

class DiceReportTest : public testing::MatchFixture {
 protected:
  /// Runs until every forced face has been drawn.
  void DrawAllForced() {
    ASSERT_TRUE(host->RunUntil([] { return engine::Random::ForcedCount() == 0; }, 120.0))
        << engine::Random::ForcedCount() << " forced faces left";
  }
  /// Two CPU seats: seat 1 (the home seat) starts, and every throw comes from the forced faces.
  void PlayForced(std::initializer_list<int> faces, bool launch = true) {
    if (launch) {
      StartMatch({1, 3}, {1, 3});
    } else {
      GameManager::instance->uiManager->PlayAgainClicked();
      host->RunFrames(1);
    }
    Player::AI_CONTROL = 0;
    Dice(faces);
    TapDie(1);
    DrawAllForced();
  }
  /// A relaunch on the same settings store.
  void Relaunch() {
    TearDown();
    SetUp();
  }
  static DiceCounts Counts(Faces faces, int replaced = 0) { return {faces, replaced}; }
};

TEST_F(DiceReportTest, EachSeatsFacesAreCountedAsTheDieDrewThem) {
  // Seat 1 has its three tries with every pin in the yard, then seat 3 throws until its six.
  PlayForced({2, 3, 5, 1, 4, 6});
  DiceReport* report = DiceReport::Current();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Match(1), Counts({0, 1, 1, 0, 1, 0}));
  EXPECT_EQ(report->Match(3), Counts({1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(report->Match(2), DiceCounts{});
  EXPECT_EQ(report->Total(3), report->Match(3));
  for (int id : {1, 3}) {
    EXPECT_EQ(report->Match(id).Throws(), Seat(id).tally.throws) << "seat " << id;
    EXPECT_EQ(report->Match(id).faces[5], Seat(id).tally.sixesDrawn) << "seat " << id;
  }
  nlohmann::json snap = DiceSnapshot();
  EXPECT_EQ(snap["match"],
            nlohmann::json::parse("[[0,1,1,0,1,0],[0,0,0,0,0,0],[1,0,0,1,0,1],[0,0,0,0,0,0]]"));
  EXPECT_EQ(snap["total"], snap["match"]);
  EXPECT_EQ(snap["replaced"], nlohmann::json::parse("[0,0,0,0]"));
  EXPECT_EQ(snap["totalReplaced"], nlohmann::json::parse("[0,0,0,0]"));
  // Counting took nothing from the random source: exactly the six forced faces were drawn.
  EXPECT_EQ(engine::Random::ForcedCount(), 0u);
}

TEST_F(DiceReportTest, ASixTheStrengthRuleReplacedCountsAsASixAndAsReplaced) {
  StartMatch({1, 3}, {1, 3});
  Player::AI_CONTROL = 3;
  // Seat 1 brings a pin out and moves it with two sixes, seat 3 has its three tries, and seat
  // 1's third six of the match becomes the 4 drawn after it.
  Dice({6, 6, 1, 2, 3, 6, 4});
  TapDie(1);
  DrawAllForced();
  const DiceCounts& m = DiceReport::Current()->Match(1);
  EXPECT_EQ(m, Counts({0, 0, 0, 0, 0, 3}, 1));
  EXPECT_EQ(Seat(1).finalSide, 4);
  EXPECT_EQ(DiceReport::Current()->Match(3), Counts({1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(m.SixesShown(), 2);
  EXPECT_EQ(m.SixesShown(), Seat(1).tally.sixesShown);
  EXPECT_EQ(m.Throws(), Seat(1).tally.throws);
  EXPECT_EQ(DiceSnapshot()["replaced"], nlohmann::json::parse("[1,0,0,0]"));
  EXPECT_EQ(DiceSnapshot()["totalReplaced"], nlohmann::json::parse("[1,0,0,0]"));
  // The die drew three sixes: a fair die stays fair in the report whatever the rule does.
  EXPECT_EQ(m.Fairness().throws, 3);
}

TEST_F(DiceReportTest, TotalsAddUpOverMatchesAndAreKeptOverARelaunch) {
  PlayForced({2, 3, 5, 1, 4, 6});
  EventManager::TriggerGameEnd();
  EXPECT_EQ(store.GetString("DiceFaces1"), "0,1,1,0,1,0,0");
  EXPECT_EQ(store.GetString("DiceFaces3"), "1,0,0,1,0,1,0");
  EXPECT_EQ(store.GetString("DiceFaces2"), "0,0,0,0,0,0,0");

  // Play again in the same run: the match counts start over, the totals go on.
  PlayForced({1, 1, 1, 6}, false);
  DiceReport* report = DiceReport::Current();
  EXPECT_EQ(report->Match(1), Counts({3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(report->Match(3), Counts({0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(report->Total(1), Counts({3, 1, 1, 0, 1, 0}));
  EXPECT_EQ(report->Total(3), Counts({1, 0, 0, 1, 0, 2}));
  // Leaving a match keeps its throws too.
  EventManager::TriggerGameLeaved();
  EXPECT_EQ(store.GetString("DiceFaces1"), "3,1,1,0,1,0,0");

  Relaunch();
  Launch();
  EXPECT_EQ(DiceReport::TotalCounts(1), Counts({3, 1, 1, 0, 1, 0}));
  EXPECT_EQ(DiceReport::TotalCounts(3), Counts({1, 0, 0, 1, 0, 2}));
  EXPECT_EQ(DiceReport::MatchCounts(1), DiceCounts{});
  Relaunch();
  PlayForced({4, 4, 4, 5});
  EXPECT_EQ(DiceReport::MatchCounts(1), Counts({0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(DiceReport::TotalCounts(1), Counts({3, 1, 1, 3, 1, 0}));
  EXPECT_EQ(DiceReport::TotalCounts(3), Counts({1, 0, 0, 1, 1, 2}));
}

TEST_F(DiceReportTest, DamagedStoredTotalsReadAsZerosWithOneLogLine) {
  store.SetString("DiceFaces1", "1,2,x,4,5,6,0");
  store.SetInt("DiceFaces2", 5);
  store.SetString("DiceFaces3", "1,2,3,4,5,6,2");
  // More sixes replaced than drawn cannot have been counted.
  store.SetString("DiceFaces4", "1,2,3,4,5,6,7");
  Launch();
  EXPECT_EQ(DiceReport::TotalCounts(1), DiceCounts{});
  EXPECT_EQ(DiceReport::TotalCounts(2), DiceCounts{});
  EXPECT_EQ(DiceReport::TotalCounts(3), Counts({1, 2, 3, 4, 5, 6}, 2));
  EXPECT_EQ(DiceReport::TotalCounts(4), DiceCounts{});
  int lines = 0;
  for (const auto& line : log.All()) lines += line.text.find("DICE REPORT") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // The next save puts sound values in their place.
  DiceReport::Current()->SaveTotals();
  EXPECT_EQ(store.GetString("DiceFaces1"), "0,0,0,0,0,0,0");
  EXPECT_EQ(store.GetString("DiceFaces3"), "1,2,3,4,5,6,2");
}

TEST_F(DiceReportTest, TheStoredFormIsSevenPlainDecimalCounts) {
  const std::string max = "2147483647";
  const struct {
    std::string text;
    // The form written back, empty when the text is damaged.
    std::string written;
  } cases[] = {
      {"0,0,0,0,0,0,0", "0,0,0,0,0,0,0"},
      {"1,2,3,4,5,6,6", "1,2,3,4,5,6,6"},
      {"007,0,0,0,0,0,0", "7,0,0,0,0,0,0"},
      {max + ",0,0,0,0," + max + "," + max, max + ",0,0,0,0," + max + "," + max},
      {"2147483648,0,0,0,0,0,0", ""},
      {"", ""},
      {"1,2,3,4,5,6", ""},
      {"1,2,3,4,5,6,0,", ""},
      {"1,2,3,4,5,6,0,0", ""},
      {"-1,0,0,0,0,0,0", ""},
      {"+1,0,0,0,0,0,0", ""},
      {" 1,0,0,0,0,0,0", ""},
      {"1,0,0,0,0,0,0 ", ""},
      {"1,,0,0,0,0,0", ""},
      {"0x1,0,0,0,0,0,0", ""},
      {"1.5,0,0,0,0,0,0", ""},
      {"0,0,0,0,0,1,2", ""},
  };
  for (const auto& c : cases) {
    DiceCounts read = Counts({9, 9, 9, 9, 9, 9}, 9);
    bool ok = DiceReport::Parse(c.text, read);
    EXPECT_EQ(ok, !c.written.empty()) << "'" << c.text << "'";
    if (ok) {
      EXPECT_EQ(DiceReport::Format(read), c.written) << "'" << c.text << "'";
    } else {
      EXPECT_EQ(read, Counts({9, 9, 9, 9, 9, 9}, 9)) << "a damaged text changed the counts";
    }
  }
}

TEST_F(DiceReportTest, CountsStopAtTheIntLimit) {
  store.SetString("DiceFaces1", "2147483647,0,0,0,0,2147483647,2147483647");
  StartMatch({1, 3}, {1});
  Player::AI_CONTROL = -1;
  Seat(1).SIX_ROLLS_COUNT = 1;
  // A replaced six (shown as 4), then a one.
  Dice({6, 4, 1});
  TapDie(1);
  DrawAllForced();
  EXPECT_EQ(DiceReport::MatchCounts(1), Counts({1, 0, 0, 0, 0, 1}, 1));
  EXPECT_EQ(DiceReport::TotalCounts(1), Counts({INT_MAX, 0, 0, 0, 0, INT_MAX}, INT_MAX));
  EventManager::TriggerGameEnd();
  EXPECT_EQ(store.GetString("DiceFaces1"), "2147483647,0,0,0,0,2147483647,2147483647");
}

}  // namespace
}  // namespace brisquel
