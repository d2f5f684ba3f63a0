#include <gtest/gtest.h>

#include <string>

#include "sim/MatchRunner.h"

namespace brisquel::sim {
namespace {

// A scene played on again must give every match the record a fresh scene gives it: whatever
// the match before left behind (places, pins in the finish, flash speed, the clock, pending
// steps) is put back.
TEST(MatchTableTest, AMatchOnAReusedSceneGivesTheRecordOfAFreshOne) {
  struct Case {
    const char* name;
    int seats;
    int rules;
    bool flash;
    bool firstRandom;
    int aiControl;
  };
  const Case cases[] = {
      {"four seats", 4, 1, false, false, 3},
      {"three seats, flash speed", 3, 2, true, false, 3},
      {"two seats, random first seat, every second six replaced", 2, 3, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchConfig config;
    config.seats = c.seats;
    config.rules = c.rules;
    config.flash = c.flash;
    config.firstRandom = c.firstRandom;
    config.aiControl = c.aiControl;
    std::vector<std::string> reused;
    {
      MatchTable table(config);
      for (std::uint64_t seed = 30; seed < 33; ++seed) {
        reused.push_back(table.Play(seed, static_cast<std::int64_t>(seed)).ToWireJson().dump());
      }
    }
    for (std::uint64_t seed = 30; seed < 33; ++seed) {
      MatchRecord fresh = PlayMatch(config, seed, static_cast<std::int64_t>(seed));
      EXPECT_FALSE(fresh.stuck);
      EXPECT_EQ(reused[seed - 30], fresh.ToWireJson().dump()) << "seed " << seed;
    }
  }
}

// A match cut off as stuck leaves the scene in the middle of a turn, perhaps with a pin on its
// way; the next match still plays as on a fresh scene.
TEST(MatchTableTest, AStuckMatchLeavesNothingBehind) {
  MatchConfig config;
  config.seats = 2;
  config.maxGameSeconds = 450.0;
  std::vector<std::string> reused;
  int stuck = 0;
  {
    MatchTable table(config);
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      MatchRecord r = table.Play(seed, 0);
      stuck += r.stuck ? 1 : 0;
      reused.push_back(r.ToWireJson().dump());
    }
  }
  ASSERT_GT(stuck, 0) << "the limit should cut some matches off";
  ASSERT_LT(stuck, 5) << "the limit should let some matches end";
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    EXPECT_EQ(reused[seed - 1], PlayMatch(config, seed, 0).ToWireJson().dump()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace brisquel::sim
