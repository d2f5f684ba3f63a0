// Faults from outside: a data folder the game cannot write, met as a person would (through a
// script on the headless game), and damaged assets. A read-only bind mount in a mount namespace of
// this test makes the folder read-only for root too (chmod does not stop root); where no namespace
// can be had, it skips.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/App.h"
#include "cli/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Why the folder could not be made read-only, or "".
std::string MountReadOnly(const fs::path& dir) {
  if (::unshare(CLONE_NEWNS) != 0)
    return std::string("no mount namespace: ") + std::strerror(errno);
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return std::string("no read-only bind mount: ") + std::strerror(errno);
  }
  return {};
}

int RunScript(const fs::path& dir, const std::string& script, std::string& out, std::string& err) {
  std::ostringstream o, e;
  int code = 0;
  {
    ScriptRunner runner(App::Options{dir, 1, "en_US"}, o, e);
    code = runner.RunText(script, "faults.scn");
  }
  out = o.str();
  err = e.str();
  return code;
}

TEST(InjectedFaults, AReadOnlyDataFolderCostsOneLineALaunchAndLosesNothingInIt) {
  testsupport::TempDir data;
  std::string out, err;
  // A player's store from an earlier run.
  ASSERT_EQ(RunScript(data.path,
                      "start\nset Coins int 250\nset PlayerOneName string Ada\nrestart\n"
                      "expect coins == 250\n",
                      out, err),
            0)
      << err;
  const std::string stored = ReadAll(data.path / "settings.db");
  const auto files = Listing(data.path);

  if (std::string why = MountReadOnly(data.path); !why.empty()) GTEST_SKIP() << why;
  // Two launches, a match started and a trip to the players panel: every change stays in memory.
  const int code = RunScript(data.path,
                             "start\nlog\nexpect coins == 250\ntap Play\n"
                             "type playerOneName \"Bea\"\ntap playButton\n"
                             "frames 120\nrestart\nlog\nexpect coins == 250\nstate\n",
                             out, err);
  ::umount2(data.path.c_str(), MNT_DETACH);
  EXPECT_EQ(code, 0) << err;

  std::istringstream lines(out);
  std::vector<std::string> errors;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("error: ", 0) == 0) errors.push_back(line);
  }
  ASSERT_EQ(errors.size(), 2u) << out;
  // The store is still read: the player's coins are there in both launches.
  for (const std::string& line : errors) {
    EXPECT_EQ(line.rfind("error: Settings store cannot be written at ", 0), 0u) << line;
    EXPECT_NE(line.find("(Read-only file system)"), std::string::npos) << line;
    EXPECT_NE(line.find("changes are kept for this run only"), std::string::npos) << line;
  }
  // The folder is as the earlier run left it, store and all.
  EXPECT_EQ(ReadAll(data.path / "settings.db"), stored);
  EXPECT_EQ(Listing(data.path), files);
  // And the next run that can write finds the player's store whole.
  ASSERT_EQ(RunScript(data.path,
                      "start\nexpect coins == 250\nprefs PlayerOneName\n"
                      "expect-printed PlayerOneName Ada\n",
                      out, err),
            0)
      << err << out;
}

// A picture or a sound whose file is not what its name says loads as a missing one (the game
// goes on without it) and says so once, naming the file.
TEST(InjectedFaults, ADamagedPictureOrSoundIsOneErrorLineAndLoadsAsAMissingOne) {
  testsupport::TempDir assets;
  fs::create_directories(assets.path / "Sprites");
  fs::create_directories(assets.path / "Sounds");
  std::ofstream(assets.path / "Sprites" / "logo.png", std::ios::binary) << "not a picture";
  std::ofstream(assets.path / "Sounds" / "music.wav", std::ios::binary) << "RIFF\x10";
  engine::Resources::SetRoots({assets.path});
  engine::LogCapture log;
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_FALSE(engine::Resources::LoadSprite("Sprites/logo"));
    EXPECT_FALSE(engine::Resources::LoadAudio("Sounds/music"));
    engine::Resources::UnloadUnusedAssets();
  }
  std::vector<std::string> errors;
  for (const auto& line : log.All()) {
    if (line.level == engine::Log::Level::Error) errors.push_back(line.text);
  }
  engine::Resources::SetRoots({});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find((assets.path / "Sprites" / "logo.png").string()), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find((assets.path / "Sounds" / "music.wav").string()), std::string::npos)
      << errors[1];
  for (const auto& line : errors) EXPECT_NE(line.find("damaged"), std::string::npos) << line;
}

}  // namespace
}  // namespace brisquel
