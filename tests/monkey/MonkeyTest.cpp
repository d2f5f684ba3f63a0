// The monkey over the whole game: bounded runs that must keep every invariant, and the shrinking
// of a failure down to a script that reproduces it.
#include "monkey/Monkey.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "cli/App.h"
#include "cli/InvariantWatch.h"
#include "cli/ScriptRunner.h"
#include "support/TempDir.h"

namespace brisquel::monkey {
namespace {

TEST(MonkeyTest, RandomActionsOverEveryPanelKeepEveryInvariant) {
  for (std::uint64_t seed : {1, 2, 3}) {
    testsupport::TempDir dir;
    std::vector<Action> done;
    Outcome outcome = Monkey(seed, dir.path).Explore(seed, 1000, done);
    ASSERT_FALSE(outcome.failure) << "seed " << seed << ": " << outcome.failure->invariant << ": "
                                  << outcome.failure->detail << "\n"
                                  << Monkey::Script(seed, done);
    EXPECT_EQ(outcome.actions, 1000u);
    EXPECT_GT(outcome.frames, 1000);
  }
}

// The window game's --check-invariants: quiet while the game is sound, one line at the first
// broken invariant, and none after it.
TEST(MonkeyTest, TheInvariantWatchNamesTheFirstBrokenInvariantOnce) {
  testsupport::TempDir dir;
  App app(App::Options{dir.path, 1, "en_US"});
  app.Launch();
  app.RunFrames(5);
  ASSERT_FALSE(CheckInvariants(app.GetScene()).Broken());
  std::ostringstream err;
  std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
  InvariantWatch off(false), on(true);
  const bool quiet = on.Check(app.GetScene());
  UIManager* ui = GameManager::instance->uiManager;
  ui->panelOptions->SetActive(true);
  const BrokenInvariant screens = CheckInvariants(app.GetScene());
  const bool offSaw = off.Check(app.GetScene());
  const bool first = on.Check(app.GetScene());
  const bool second = on.Check(app.GetScene());
  ui->panelOptions->SetActive(false);
  GameManager::coins = -3;
  const BrokenInvariant coins = CheckInvariants(app.GetScene());
  GameManager::coins = 0;
  std::cerr.rdbuf(was);
  EXPECT_FALSE(quiet);
  EXPECT_FALSE(offSaw);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_TRUE(on.Failed());
  EXPECT_EQ(screens.invariant, "screens");
  EXPECT_EQ(screens.detail, "2 base screens shown: panelMain, panelOptions");
  EXPECT_EQ(coins.invariant, "coins");
  EXPECT_EQ(err.str(),
            "brisquel: invariant broken: screens: 2 base screens shown: panelMain, panelOptions\n");
}

// A check of the test's own that breaks once the options panel shows: the monkey gets there by
// chance, and the shrunk list must be a short script that gets there too.
TEST(MonkeyTest, AFailureShrinksToAShortScriptThatReproducesIt) {
  ExtraCheck optionsShown = [](App&) -> std::string {
    UIManager* ui = GameManager::instance ? GameManager::instance->uiManager : nullptr;
    return ui && ui->panelOptions && ui->panelOptions->activeInHierarchy() ? "options shown" : "";
  };
  constexpr std::uint64_t kSeed = 4;
  std::vector<Action> done;
  std::optional<Failure> failure;
  for (std::uint64_t actionSeed = 1; actionSeed < 40 && !failure; ++actionSeed) {
    testsupport::TempDir dir;
    failure = Monkey(kSeed, dir.path, optionsShown).Explore(actionSeed, 400, done).failure;
  }
  ASSERT_TRUE(failure) << "the monkey never opened the options panel";
  ASSERT_EQ(failure->invariant, "extra");
  auto replay = [&](const std::vector<Action>& list) {
    testsupport::TempDir dir;
    return Monkey(kSeed, dir.path, optionsShown).Replay(list).failure;
  };
  auto shortest = Shrink(done, "extra", replay);
  // Play, then Options on the players panel, and whatever the panels need in between.
  EXPECT_LE(shortest.size(), 5u) << Monkey::Script(kSeed, shortest);
  EXPECT_LT(shortest.size(), done.size());
  // Nothing more can go: without any one of the actions the panel is never reached.
  for (std::size_t i = 0; i < shortest.size(); ++i) {
    auto without = shortest;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_FALSE(replay(without)) << "action " << i << " is not needed\n"
                                  << Monkey::Script(kSeed, shortest);
  }

  testsupport::TempDir dir;
  std::ostringstream out, err;
  ScriptRunner runner(App::Options{dir.path, kSeed, ""}, out, err);
  std::string script = Monkey::Script(kSeed, shortest) + "expect panels has \"panelOptions\"\n";
  EXPECT_EQ(runner.RunText(script, "shrunk.scn"), 0) << script << err.str();
}

}  // namespace
}  // namespace brisquel::monkey
