// The monkey in the real window, and the window killed at random moments of a match.
//
// The window game runs with --check-invariants, so that it checks after each of its own frames
// and ends with one line at the first broken invariant. A headless twin of the same seed picks
// each action from what it shows and runs it too; the window gets the same action as real X
// input. A failure prints the shortest script that still breaks the invariant headless.
//
// Both runs take their size from the environment, so that scripts/monkey --window and
// scripts/soak --window-kills run them long: MONKEY_WINDOW_SEEDS, MONKEY_WINDOW_ACTIONS,
// MONKEY_WINDOW_FIRST_SEED and WINDOW_KILLS.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "WindowSession.h"
#include "monkey/Monkey.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using brisquel::monkey::Action;
using brisquel::monkey::Monkey;

// Game time runs this much faster in the window, so that waits of seconds take a moment.
constexpr int kSpeed = 10;

unsigned long EnvNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  return end && *end == '\0' && value > 0 ? value : fallback;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line after `key ` in a script's `prefs` output.
std::string PrefsValue(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  }
  return "<not printed>";
}

class GameWindow : public WindowFixture {
 protected:
  void Prepare(const std::string& name) {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    size = {480, 800};
    work = fs::path(E2E_WORK_DIR) / name;
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::permissions(work / "data", fs::perms::owner_all, fs::perm_options::replace);
  }

  std::vector<std::string> Args(std::uint64_t seed) const {
    return {"--window",
            "480x800",
            "--speed",
            std::to_string(kSpeed),
            "--no-audio",
            "--seed",
            std::to_string(seed),
            "--data-dir",
            (work / "data").string(),
            "--check-invariants"};
  }

  // The first launch starts the X server; a later one is the next launch on the same server.
  // The game's stderr goes to game.log too, where its invariant line is looked for.
  bool Launch(std::uint64_t seed) {
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", BRISQUEL_BIN};
    for (const auto& a : Args(seed)) argv.push_back(a);
    if (!x) {
      x.emplace(1280, 2048);
      display = x->display();
      if (display.empty()) return false;
    }
    game.emplace(argv, Env(), -1, (work / "game.log").string());
    auto found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brisquel$"}, 15s);
    if (found.exitCode != 0) return false;
    windowId = found.out.substr(0, found.out.find('\n'));
    windowW = size.width;
    windowH = size.height;
    Xdotool({"windowfocus", windowId});
    return true;
  }

  void Kill() {
    if (!game->Running()) return;
    ::kill(game->pid(), SIGKILL);
    while (game->Running()) std::this_thread::sleep_for(2ms);
  }

  // A headless run of `script` on a copy of the data folder as the kill left it; its output with
  // stderr. The copy keeps the folder itself as it was for the next launch.
  RunResult OnCopy(const std::string& script) {
    fs::remove_all(work / "copy");
    fs::copy(work / "data", work / "copy", fs::copy_options::recursive);
    fs::permissions(work / "copy", fs::perms::owner_all, fs::perm_options::replace);
    WriteFile(work / "check.scn", script);
    return RunCommand({BRISQUEL_BIN, "script", (work / "check.scn").string(), "--data-dir",
                       (work / "copy").string()},
                      {{"LC_ALL", "C"}, {"LANG", "C"}}, 60s, true);
  }

  // Why the store a kill left is not readable as it was left, or "".
  std::string StoreProblem(const RunResult& r) {
    std::string problem;
    if (r.exitCode != 0) problem += "the check script ended with " + std::to_string(r.exitCode);
    if (r.out.find("error: Settings") != std::string::npos) problem += "; a store error line";
    for (const auto& entry : fs::directory_iterator(work / "copy")) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        problem += "; the store was moved aside";
    }
    return problem.empty() ? "" : problem + "\n" + r.out;
  }

  // The line the window printed when an invariant broke, or "".
  std::string WindowFailure() {
    std::string log = ReadFile(work / "game.log");
    std::size_t at = log.find("invariant broken: ");
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
  }
};

class MonkeyWindowE2E : public ::testing::Test, public GameWindow {};

TEST_F(MonkeyWindowE2E, RandomTapsBackKeysWaitsAndKillsKeepEveryInvariantInTheWindow) {
  Prepare("monkey");
  const unsigned long seeds = EnvNumber("MONKEY_WINDOW_SEEDS", 2);
  const unsigned long actions = EnvNumber("MONKEY_WINDOW_ACTIONS", 150);
  const unsigned long first = EnvNumber("MONKEY_WINDOW_FIRST_SEED", 1);
  long taps = 0, backs = 0, kills = 0, quits = 0, frames = 0, done = 0;
  for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    fs::remove_all(work / "data");
    fs::create_directories(work / "data");
    fs::permissions(work / "data", fs::perms::owner_all, fs::perm_options::replace);
    fs::remove(work / "game.log");
    ASSERT_TRUE(Launch(seed));
    std::string broken;
    // A game that ended since the last action: quit by a tap, as a person does, it is launched
    // again once the store opens as it was left; ended any other way, the run has failed.
    auto ended = [&] {
      if (game->Running()) return false;
      broken = WindowFailure();
      std::optional<int> code = game->Stop(0ms);
      if (broken.empty() && code == 0) {
        ++quits;
        if (std::string p = StoreProblem(OnCopy("prefs Coins\nstart\nlog\n")); !p.empty()) {
          broken = "store after quitting: " + p;
        } else if (!Launch(seed)) {
          broken = "no window after quitting";
        }
      } else if (broken.empty()) {
        broken = "the window game ended with " + std::to_string(code.value_or(-1)) + ":\n" +
                 ReadFile(work / "game.log");
      }
      return !broken.empty();
    };
    auto mirror = [&](const Action& a) {
      if (ended()) return false;
      switch (a.kind) {
        case Action::Kind::Tap: {
          auto [wx, wy] = WindowPixel(a.x, a.y);
          Xdotool({"mousemove", "--window", windowId, std::to_string(wx), std::to_string(wy),
                   "click", "1"});
          ++taps;
          break;
        }
        case Action::Kind::Back:
          Xdotool({"key", "--clearmodifiers", "Escape"});
          ++backs;
          break;
        case Action::Kind::Wait:
          std::this_thread::sleep_for(std::chrono::microseconds(a.frames * 1000000L / 60 / kSpeed));
          break;
        case Action::Kind::Pause:
          // The window has no background to go to without a window manager: time goes by.
          std::this_thread::sleep_for(
              std::chrono::microseconds(static_cast<long>(a.seconds * 1e6 / kSpeed)));
          break;
        case Action::Kind::Restart: {
          Kill();
          ++kills;
          if (std::string p = StoreProblem(OnCopy("prefs Coins\nstart\nlog\n")); !p.empty()) {
            broken = "store after a kill: " + p;
            return false;
          }
          if (!Launch(seed)) {
            broken = "no window after a kill";
            return false;
          }
          break;
        }
      }
      return true;
    };
    fs::path twinDir = work / "twin";
    fs::remove_all(twinDir);
    fs::create_directories(twinDir);
    std::vector<Action> list;
    auto outcome = Monkey(seed, twinDir).Explore(seed, actions, list, mirror);
    frames += outcome.frames;
    done += static_cast<long>(list.size());
    if (broken.empty() && outcome.failure) {
      broken = "headless twin: " + outcome.failure->invariant + ": " + outcome.failure->detail;
    }
    if (broken.empty() && !ended()) {
      // The last moment is a kill too: the store must open as it was left.
      Kill();
      if (std::string p = StoreProblem(OnCopy("prefs Coins\nstart\nlog\n")); !p.empty()) {
        broken = "store after the last kill: " + p;
      }
    }
    if (broken.empty()) continue;

    // The invariant the window named, replayed headless and shrunk while it still breaks there.
    std::string invariant = outcome.failure ? outcome.failure->invariant : "";
    if (std::size_t at = broken.find("invariant broken: "); at != std::string::npos) {
      std::string rest = broken.substr(at + 18);
      invariant = rest.substr(0, rest.find(':'));
    }
    auto replay = [&](const std::vector<Action>& candidate) {
      fs::remove_all(twinDir);
      fs::create_directories(twinDir);
      return Monkey(seed, twinDir).Replay(candidate).failure;
    };
    std::vector<Action> shortest = list;
    std::string note = "(not reproduced headless: this is every action the window got)";
    if (auto f = replay(list); f && f->invariant == invariant) {
      shortest = brisquel::monkey::Shrink(list, invariant, replay);
      note = "(the shortest headless reproduction)";
    }
    const std::string script = Monkey::Script(seed, shortest);
    const fs::path file = work / ("monkey-window-seed-" + std::to_string(seed) + ".scn");
    WriteFile(file, script);
    FAIL() << broken << "\n"
           << note << ", " << shortest.size() << " actions, in " << file.string()
           << "; run it with brisquel script " << file.string() << " --seed " << seed << ":\n"
           << script;
  }
  std::cout << "monkey in the window: " << seeds << " seeds, " << done << " actions, " << taps
            << " X taps, " << backs << " back keys, " << kills << " kills, " << quits << " quits, "
            << frames << " frames of the headless twin; no invariant broken\n";
  EXPECT_GT(taps, 0);
}

class KilledWindowE2E : public ::testing::Test, public GameWindow {};

// Values set before the first launch, and the ones of them a match never touches.
constexpr const char* kSetUp =
    "start\n"
    "set Coins int 4321\n"
    "set MusicVolume float 0.25\n"
    "set SFXVolume float 0.75\n"
    "set SoundState int 0\n"
    "set KillSoakMarker string \"kept across kills\"\n"
    "prefs Coins\nprefs MusicVolume\nprefs SFXVolume\nprefs SoundState\nprefs KillSoakMarker\n";
const char* const kKept[] = {"MusicVolume", "SFXVolume", "SoundState", "KillSoakMarker"};
// What a match only ever raises: a won match brings coins, and nothing here spends them. The
// counters of throws and captures go back with a resumed match to its last decision, as the
// board does; the results of finished matches never do.
const char* const kResults[] = {"Coins", "WIN", "LOSE"};
const char* const kCounters[] = {"SIX", "EAT", "EATEN"};

TEST_F(KilledWindowE2E, KilledAtRandomMomentsOfAMatchEverySavedValueStaysAndTheStoreOpens) {
  Prepare("kills");
  // Where the controls are, from a headless run of the same layout.
  WriteFile(work / "layout.scn",
            "start\nwhere Play\ntap Play\nwhere playButton\ntap playButton\n"
            "where player1Dice/dice\nwhere ResumeYes\nwhere ResumeNo\n");
  auto located = RunCommand({BRISQUEL_BIN, "script", (work / "layout.scn").string(), "--data-dir",
                             (work / "scratch").string()},
                            {{"LC_ALL", "C"}, {"LANG", "C"}}, 60s);
  ASSERT_EQ(located.exitCode, 0) << located.out;
  layout = ParseWhere(located.out);
  WriteFile(work / "setup.scn", kSetUp);
  auto set = RunCommand({BRISQUEL_BIN, "script", (work / "setup.scn").string(), "--data-dir",
                         (work / "data").string()},
                        {{"LC_ALL", "C"}, {"LANG", "C"}}, 60s);
  ASSERT_EQ(set.exitCode, 0) << set.out;
  std::map<std::string, std::string> kept;
  for (const char* key : kKept) {
    kept[key] = PrefsValue(set.out, key);
    ASSERT_NE(kept[key], "<not printed>") << key << "\n" << set.out;
  }
  ASSERT_EQ(PrefsValue(set.out, "Coins"), "4321") << set.out;

  std::string check;
  for (const char* key : kKept) check += std::string("prefs ") + key + "\n";
  for (const char* key : kResults) check += std::string("prefs ") + key + "\n";
  for (const char* key : kCounters) check += std::string("prefs ") + key + "\n";
  check += "prefs MatchJournal\nstart\nlog\n";
  std::map<std::string, long> raised{{"Coins", 4321}};

  const unsigned long kills = EnvNumber("WINDOW_KILLS", 15);
  std::mt19937 chance(static_cast<unsigned>(EnvNumber("WINDOW_KILLS_SEED", 1)));
  std::uniform_int_distribution<int> moment(0, 2500), coin(0, 1), taps(0, 3);
  bool resumable = false;
  long matches = 0, resumed = 0;
  const auto started = Clock::now();
  for (unsigned long kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    ASSERT_TRUE(Launch(3 + kill));
    bool resumedNow = false;
    // The kill comes at a random moment from the first frame on: while the menu comes up, while
    // a match starts or goes on from its journal, between and during throws.
    auto at = Clock::now() + std::chrono::milliseconds(moment(chance));
    auto pause = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(chance) / 8));
      return Clock::now() < at;
    };
    if (pause()) {
      if (resumable && coin(chance)) {
        Tap("ResumeYes");
        resumedNow = true;
        ++resumed;
      } else {
        if (resumable) Tap("ResumeNo");
        Tap("Play");
        Tap("playButton");
        ++matches;
      }
      for (int t = taps(chance); t > 0 && pause();) Tap("player1Dice/dice");
    }
    std::this_thread::sleep_until(at);
    ASSERT_TRUE(game->Running()) << WindowFailure() << ReadFile(work / "game.log");
    Kill();

    auto r = OnCopy(check);
    ASSERT_EQ(StoreProblem(r), "");
    for (const char* key : kKept) EXPECT_EQ(PrefsValue(r.out, key), kept[key]) << key;
    auto read = [&](const char* key) {
      std::string v = PrefsValue(r.out, key);
      return v == "absent" ? 0L : std::atol(v.c_str());
    };
    for (const char* key : kResults) {
      EXPECT_GE(read(key), raised[key]) << key << " went down after a kill";
      raised[key] = read(key);
    }
    for (const char* key : kCounters) {
      if (!resumedNow) {
        EXPECT_GE(read(key), raised[key]) << key << " went down after a kill";
      }
      raised[key] = read(key);
    }
    resumable = PrefsValue(r.out, "MatchJournal") != "absent";
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::cout << "killed in the window: " << kills << " kills in " << seconds << " s (" << matches
            << " matches started, " << resumed
            << " resumed), every saved value intact, the store readable each time\n";
}

}  // namespace
}  // namespace e2e
