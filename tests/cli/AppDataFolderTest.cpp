/*
 * Checks how App treats the files in its data folder. One running App holds a folder and a second
 * one on it is refused; a link or FIFO in place of the log or the settings store is refused and
 * left as it was; and log lines are appended to an existing log. RefusalOf() turns a failed start
 * into its message, and temporary folders keep the cases apart.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/App.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message of the error App throws for `dir`, or empty when it starts.
std::string RefusalOf(const fs::path& dir) {
  try {
    App app({dir, 1, "en_US"});
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return {};
}

TEST(AppDataFolder, SecondCopyOnOneFolderIsRefusedUntilTheFirstEnds) {
  testsupport::TempDir dir;
  auto first = std::make_unique<App>(App::Options{dir.path, 1, "en_US"});
  first->Launch();
  const std::string refusal = RefusalOf(dir.path);
  EXPECT_NE(refusal.find("already running on the data folder " + dir.path.string()),
            std::string::npos)
      << refusal;
  // A relaunch in the same process, as a script's restart does, keeps the folder.
  first->Kill();
  // Kill() and Launch() act on the same App object, which must go on holding the folder. Only
  // destroying it, as reset() does below, gives the folder up.
  first->Launch();
  EXPECT_FALSE(RefusalOf(dir.path).empty());
  testsupport::TempDir other;
  EXPECT_EQ(RefusalOf(other.path), "");
  first.reset();
  EXPECT_EQ(RefusalOf(dir.path), "");
}

// One way to occupy the place of an App file: plant creates something at `at`, and the link cases
// point it to `victim`, a file outside the data folder.
struct PlantedFile {
  const char* name;
  const char* file;
  std::function<void(const fs::path& at, const fs::path& victim)> plant;
};

const PlantedFile kPlanted[] = {
    {"LinkedLog", "brisquel.log",
     [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
    {"FifoLog", "brisquel.log",
     [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"FifoStore", "settings.db",
     [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"LinkedStore", "settings.db",
     [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
    {"LinkedWal", "settings.db-wal",
     [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
};

TEST(AppDataFolder, LinkOrFifoInPlaceOfItsFilesIsRefusedAndLeftAlone) {
  for (const PlantedFile& planted : kPlanted) {
    SCOPED_TRACE(planted.name);
    testsupport::TempDir dir;
    testsupport::TempDir elsewhere;
    const fs::path victim = elsewhere.path / "someone-elses-file";
    // The temporary stream closes at the end of this statement, so the text is on disk before App
    // starts.
    std::ofstream(victim) << "kept as it was\n";
    const fs::path at = dir.path / planted.file;
    planted.plant(at, victim);
    // symlink_status() reports on the link itself and does not follow it, so the check after the
    // refusal notices a link that was replaced or removed.
    const fs::file_type kind = fs::symlink_status(at).type();

    // Opening a FIFO as a file would wait for its other end forever; this ends such a run.
    ::alarm(30);
    const std::string refusal = RefusalOf(dir.path);
    ::alarm(0);
    EXPECT_NE(refusal.find(at.string() + " is a"), std::string::npos) << refusal;
    // For the link cases this shows that nothing was written through the link into the other file.
    EXPECT_EQ(ReadText(victim), "kept as it was\n");
    EXPECT_EQ(fs::symlink_status(at).type(), kind);
  }
}

TEST(AppDataFolder, LogIsAppendedLineByLine) {
  testsupport::TempDir dir;
  std::ofstream(dir.path / "brisquel.log") << "error: an earlier run\n";
  {
    App app({dir.path, 1, "en_US"});
    engine::Log::Info("first line");
    engine::Log::Error("second line");
    // The log is read while App is still alive, so each line has to reach the file as it is logged
    // and not at shutdown. The exact match also means that starting App adds no lines of its own
    // and keeps the earlier run's line.
    EXPECT_EQ(ReadText(dir.path / "brisquel.log"),
              "error: an earlier run\nlog: first line\nerror: second line\n");
  }
  struct stat info {};
  ASSERT_EQ(::stat((dir.path / "brisquel.log").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
}  // namespace brisquel
