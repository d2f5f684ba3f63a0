// The game's command line as a person meets it: values that cannot work are refused with a clear
// message and exit code 2, and the window game says so when there is no display to show it on
// instead of running unseen until killed.

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path WorkDir(const std::string& name) {
  fs::path dir = fs::path(E2E_WORK_DIR) / "command-line" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

RunResult Brisquel(const fs::path& data, std::vector<std::string> args, EnvChanges env) {
  args.insert(args.begin(), {BRISQUEL_BIN, "--data-dir", data.string()});
  env.emplace("SDL_AUDIODRIVER", "dummy");
  env.emplace("SDL_RENDER_DRIVER", "software");
  env.emplace("LC_ALL", "C");
  return RunCommand(args, env, 30s, true);
}

TEST(CommandLine, ValuesThatCannotWorkAreRefused) {
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  const char* kSeeds = "is not a whole number from 0 to 18446744073709551615";
  for (const Bad& b : std::vector<Bad>{
           {{"--window", "12000x12000"}, "--window: '12000x12000' is larger than 8192x8192"},
           {{"--window", "8193x800"}, "--window: '8193x800' is larger than 8192x8192"},
           {{"--window", "100x100"}, "--window: '100x100' is smaller than 120x200"},
           {{"--window", "480x"}, "--window: '480x' is not WIDTHxHEIGHT"},
           {{"--window", "480x800x2"}, "--window: '480x800x2' is not WIDTHxHEIGHT"},
           {{"--speed", "1e8"}, "--speed: '1e8': the speed must be above 0 and at most 100"},
           {{"--speed", "0"}, "--speed: '0': the speed must be above 0"},
           {{"--speed", "nan"}, "--speed: 'nan': the speed must be above 0"},
           {{"--speed", "fast"}, "--speed: 'fast' is not a number"},
           {{"--seed", "-1"}, kSeeds},
           {{"--seed", "18446744073709551616"}, kSeeds},
           {{"--seed", "0x10"}, kSeeds},
           {{"--quit-after-frames", "0"}, "--quit-after-frames: '0' is not a whole number from 1"},
           {{"--quit-after-frames", "-5"}, "--quit-after-frames: '-5' is not a whole number"},
           {{"script", "none.scn", "--seed", "-1"}, kSeeds},
           {{"--safe-area", "0,120,0"}, "--safe-area: '0,120,0' is not LEFT,TOP,RIGHT,BOTTOM"},
           {{"--safe-area", "0,-1,0,0"}, "--safe-area: '0,-1,0,0' is not LEFT,TOP,RIGHT,BOTTOM"},
           {{"--safe-area", "0,700,0,0"},
            "--safe-area 0,700,0,0: the insets leave 480x100 of the 480x800 screen"},
           {{"--headless", "--safe-area", "0,0,400,0"},
            "--safe-area 0,0,400,0: the insets leave 80x800 of the 480x800 screen"},
       }) {
    fs::path data = WorkDir("bad");
    // A value wrongly taken would open a window on the dummy driver and run until the timeout.
    RunResult r = Brisquel(data, b.args, {{"SDL_VIDEODRIVER", "dummy"}});
    std::string what = b.args[0] + " " + b.args[1];
    EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.out;
    EXPECT_NE(r.out.find(b.message), std::string::npos) << what << "\n" << r.out;
  }
  // The bounds themselves are taken.
  RunResult r = Brisquel(WorkDir("bounds"),
                         {"--window", "120x200", "--speed", "100", "--seed", "18446744073709551615",
                          "--quit-after-frames", "1", "--no-audio"},
                         {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // Insets that leave the smallest safe area, 120 x 200 of the 480 x 800 window, are taken.
  r = Brisquel(WorkDir("insets"),
               {"--safe-area", "180,300,180,300", "--quit-after-frames", "1", "--no-audio"},
               {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// The count is of frames of game time, not of the loop's wake-ups: a still menu, where most frames
// are skipped as idle, ends on the count as a busy board does, in the window and headless.
TEST(CommandLine, QuitAfterFramesEndsOnThatManyFrames) {
  RunResult r = Brisquel(WorkDir("frames-window"), {"--quit-after-frames", "90", "--no-audio"},
                         {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("frames 90 ("), std::string::npos) << r.out;
  r = Brisquel(WorkDir("frames-headless"), {"--headless", "--quit-after-frames", "150"}, {});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("frames 150\n"), std::string::npos) << r.out;
}

// A data folder that takes no write: its store is still read, and since the log cannot say so,
// stderr does, with the real cause. Root writes anywhere, so under root the game runs as nobody.
TEST(CommandLine, AFolderThatTakesNoWriteIsReadAndSaysSoOnStderr) {
  const fs::path work = WorkDir("no-write");
  const fs::path data = work / "data";
  fs::create_directory(data);
  {
    std::ofstream(work / "set.scn") << "start\nset Coins int 42\n";
    std::ofstream(work / "read.scn") << "start\nexpect coins == 42\n";
  }
  ASSERT_EQ(Brisquel(data, {"script", (work / "set.scn").string()}, {}).exitCode, 0);
  fs::remove(data / "brisquel.log");
  std::vector<std::string> argv;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    for (const auto& entry : fs::directory_iterator(data))
      ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  argv.insert(argv.end(),
              {BRISQUEL_BIN, "script", (work / "read.scn").string(), "--data-dir", data.string()});
  RunResult r = RunCommand(argv, {{"LC_ALL", "C"}}, 30s, true);
  // A folder with no store yet: the cause is the folder's permission, not a missing file.
  const fs::path empty = work / "empty";
  fs::create_directory(empty);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(empty.c_str(), 65534, 65534), 0);
  }
  fs::permissions(empty, fs::perms::owner_read | fs::perms::owner_exec);
  argv.back() = empty.string();
  RunResult fresh = RunCommand(argv, {{"LC_ALL", "C"}}, 30s, true);
  fs::permissions(empty, fs::perms::owner_all);
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_NE(fresh.out.find("error: Settings store cannot be opened at " +
                           (empty / "settings.db").string() +
                           ": unable to open database file (Permission denied)"),
            std::string::npos)
      << fresh.out;
  EXPECT_EQ(r.exitCode, 0) << r.out;
  for (const std::string& line :
       {"brisquel: the log cannot be written at " + (data / "brisquel.log").string() +
            " (Permission denied); errors are shown here instead",
        "error: Settings store cannot be written at " + (data / "settings.db").string()}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

TEST(CommandLine, WithNoDisplayTheWindowGameSaysSoAndEnds) {
  RunResult r =
      Brisquel(WorkDir("no-display"), {"--no-audio"},
               {{"DISPLAY", kUnset}, {"WAYLAND_DISPLAY", kUnset}, {"SDL_VIDEODRIVER", kUnset}});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("no display found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;

  // A display-less driver chosen on purpose is respected.
  r = Brisquel(WorkDir("dummy"), {"--no-audio", "--quit-after-frames", "2"},
               {{"DISPLAY", kUnset}, {"WAYLAND_DISPLAY", kUnset}, {"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(CommandLine, AWindowLargerThanTheScreenIsRefused) {
  if (FindInPath("Xvfb").empty()) GTEST_SKIP() << "needs Xvfb";
  Xvfb x(1024, 768);
  ASSERT_FALSE(x.display().empty());
  EnvChanges env{{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}};
  RunResult r = Brisquel(WorkDir("large"), {"--no-audio", "--window", "1000x2000"}, env);
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("--window 1000x2000: a window of 1000x2000 is larger than the screen, "
                       "1024x768"),
            std::string::npos)
      << r.out;
  r = Brisquel(WorkDir("fits"), {"--no-audio", "--window", "1024x768", "--quit-after-frames", "2"},
               env);
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

}  // namespace
}  // namespace e2e
