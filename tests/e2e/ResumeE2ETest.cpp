// The game in its real window, killed with SIGKILL at random moments of a match against a CPU
// seat and launched again each time: it offers the match, goes on with it, and every journal it
// leaves replays to the same boards in a headless run of the same data.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "WindowSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Where the controls are, from a headless run of the same layout.
constexpr const char* kLayout =
    "start\n"
    "where Play\n"
    "tap Play\n"
    "where playButton\n"
    "tap playButton\n"
    "where player1Dice/dice\n"
    "where ResumeYes\n";

// What the journal a kill left gives: offered, replayed with no error line, on the board.
constexpr const char* kCheck =
    "start\n"
    "prefs MatchJournal\n"
    "expect resumeOffered == true\n"
    "tap resume yes\n"
    "expect resumeOffered == false\n"
    "expect panels has \"panelGame\"\n"
    "log\n"
    "expect-printed log: MATCH RESUMED\n";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The journal's text from `from` up to `to`, both keys of its JSON (written in key order).
std::string Between(const std::string& journal, const std::string& from, const std::string& to) {
  std::size_t a = journal.find("\"" + from + "\":");
  std::size_t b = journal.find(",\"" + to + "\":", a);
  return a == std::string::npos || b == std::string::npos ? "" : journal.substr(a, b - a);
}

// The decisions a journal holds, as its text lists them.
int Decisions(const std::string& journal) {
  int n = 0;
  for (std::size_t at = journal.find("\"kind\":"); at != std::string::npos;
       at = journal.find("\"kind\":", at + 1)) {
    ++n;
  }
  return n;
}

class ResumeE2E : public ::testing::TestWithParam<int>, public WindowFixture {
 protected:
  void SetUp() override {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    size = {480, 800};
    work = fs::path(E2E_WORK_DIR) / ("resume-" + std::to_string(GetParam()));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::permissions(work / "data", fs::perms::owner_all, fs::perm_options::replace);
    WriteFile(work / "layout.scn", kLayout);
    WriteFile(work / "check.scn", kCheck);
  }

  // The game again on the same X server, as a person's next launch.
  bool Relaunch() {
    std::vector<std::string> argv{
        BRISQUEL_BIN, "--window", "480x800", "--speed",    "20",
        "--no-audio", "--seed",   "7",       "--data-dir", (work / "data").string()};
    game.emplace(argv, Env(), -1, (work / "game.log").string());
    auto found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brisquel$"}, 15s);
    if (found.exitCode != 0) return false;
    windowId = found.out.substr(0, found.out.find('\n'));
    return true;
  }

  // Waits until the game's log holds `line` after `from` characters; false when the time is up.
  bool AwaitLog(const std::string& line, std::size_t from, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      std::string log = ReadFile(work / "data" / "brisquel.log");
      if (log.size() > from && log.find(line, from) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
};

TEST_P(ResumeE2E, KilledAtRandomMomentsTheMatchGoesOnFromItsJournal) {
  const std::string brisquel = BRISQUEL_BIN;
  auto located = RunCommand({brisquel, "script", (work / "layout.scn").string(), "--data-dir",
                             (work / "scratch").string()},
                            {{"LC_ALL", "C"}, {"LANG", "C"}}, 30s);
  ASSERT_EQ(located.exitCode, 0) << located.out;
  layout = ParseWhere(located.out);

  ASSERT_TRUE(StartGame({"--window", "480x800", "--speed", "20", "--no-audio", "--seed", "7",
                         "--data-dir", (work / "data").string()}));
  std::mt19937 chance(static_cast<unsigned>(GetParam()));
  std::string journal;
  constexpr int kKills = 10;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    std::size_t logSize = ReadFile(work / "data" / "brisquel.log").size();
    if (journal.empty()) {
      Tap("Play");
      Tap("playButton");
      ASSERT_TRUE(AwaitLog("GAME START", logSize, 10s));
    } else {
      Tap("ResumeYes");
      ASSERT_TRUE(AwaitLog("MATCH RESUMED", logSize, 10s)) << ReadFile(work / "game.log");
    }
    // A few throws of the person's die at random moments, then the kill at a random moment.
    std::uniform_int_distribution<int> taps(1, 3), wait(0, 600);
    for (int t = taps(chance); t > 0; --t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait(chance)));
      Tap("player1Dice/dice");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(wait(chance)));
    ASSERT_EQ(::kill(game->pid(), SIGKILL), 0);
    while (game->Running()) std::this_thread::sleep_for(5ms);

    fs::remove_all(work / "copy");
    fs::copy(work / "data", work / "copy", fs::copy_options::recursive);
    auto checked = RunCommand(
        {brisquel, "script", (work / "check.scn").string(), "--data-dir", (work / "copy").string()},
        {{"LC_ALL", "C"}, {"LANG", "C"}}, 30s, true);
    std::string now;
    if (std::size_t at = checked.out.find("MatchJournal {"); at != std::string::npos) {
      now = checked.out.substr(at, checked.out.find('\n', at) - at);
    }
    if (checked.out.find("MatchJournal absent") != std::string::npos) {
      // The match ended before the kill: the next launch starts another.
      journal.clear();
    } else {
      ASSERT_EQ(checked.exitCode, 0) << checked.out;
      EXPECT_EQ(checked.out.find("error:"), std::string::npos) << checked.out;
      // The same match went on: what the journal held before is still where it began.
      if (!journal.empty()) {
        EXPECT_EQ(Between(now, "produced", "rules"), Between(journal, "produced", "rules"));
        EXPECT_EQ(Between(now, "seed", "stats"), Between(journal, "seed", "stats"));
        std::string before = Between(journal, "log", "produced");
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(Between(now, "log", "produced").rfind(before.substr(0, before.size() - 1), 0), 0u)
            << "the decisions before the kill are gone:\n"
            << journal << "\n"
            << now;
      }
      journal = now;
    }
    ASSERT_TRUE(Relaunch());
  }
  EXPECT_GT(Decisions(journal), 0);
}

// Five runs of ten kills each: fifty kills, each run within the window tests' time limit.
INSTANTIATE_TEST_SUITE_P(Seeds, ResumeE2E, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace e2e
