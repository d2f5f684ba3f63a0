/*
 * Runs the choice, creation and vetting of the data folder, and the lock inside it, against real
 * files in a temporary directory. ResolveDataDir takes an optional override and an environment
 * lookup, so the tests pass in made-up variables instead of changing those of the process. It
 * returns the folder to use or throws a runtime_error, whose text the tests search for the reason.
 * DataDirLock then works on a folder that exists, reports Taken or Held as an outcome, and throws
 * when its lock file is not a regular file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "engine/prefs/DataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stands in for getenv: an unset variable gives nullptr, while one set to "" gives an empty
// string, and the tests need that difference. The returned pointers lead into the map kept by the
// closure, so they are valid only while that function object lives.
GetEnv Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

// The mask keeps the permission bits plus setuid, setgid and sticky, and strips the file type. If
// stat fails the test is marked as failed and the zeroed struct yields 0.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class DataDirTest : public ::testing::Test {
 protected:
  // Must stay the first member, because the two paths below are built from it. Neither of them is
  // created here, so the tests also cover a missing home.
  test::TempDir dir;
  fs::path home = dir.path / "home";
  fs::path xdg = dir.path / "xdg";
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  // The name "brisquel" is appended below XDG_DATA_HOME and HOME, but an override is used exactly
  // as given.
  const Case cases[] = {
      {"override wins",
       dir.path / "custom",
       {{"XDG_DATA_HOME", xdg.string()}, {"HOME", home.string()}},
       dir.path / "custom"},
      {"absolute XDG_DATA_HOME",
       std::nullopt,
       {{"XDG_DATA_HOME", xdg.string()}, {"HOME", home.string()}},
       xdg / "brisquel"},
      {"relative XDG_DATA_HOME is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "relative/data"}, {"HOME", home.string()}},
       home / ".local/share/brisquel"},
      {"empty XDG_DATA_HOME is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", ""}, {"HOME", home.string()}},
       home / ".local/share/brisquel"},
      {"HOME only", std::nullopt, {{"HOME", home.string()}}, home / ".local/share/brisquel"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveDataDir(c.override, Environment(c.env)), c.expected) << c.name;
    // Resolving also has to create the folder, since nothing else in this test does.
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
  }
}

TEST_F(DataDirTest, CreatesMissingFoldersPrivate) {
  const mode_t oldMask = ::umask(0);  // a permissive umask must not widen the folders
  const fs::path made = ResolveDataDir(std::nullopt, Environment({{"HOME", home.string()}}));
  ::umask(oldMask);
  // The home folder itself was missing too, so four levels are made and each one must be 0700, not
  // just the last.
  for (const fs::path& created : {home, home / ".local", home / ".local/share", made}) {
    EXPECT_EQ(ModeOf(created), 0700u) << created;
  }
}

TEST_F(DataDirTest, ExistingFolderKeepsItsMode) {
  const fs::path existing = dir.path / "existing";
  fs::create_directory(existing);
  ::chmod(existing.c_str(), 0750);
  // The mode 0750 differs from the 0700 given to new folders, so a chmod applied to an existing
  // folder would show up below.
  EXPECT_EQ(ResolveDataDir(existing, Environment({})), existing);
  EXPECT_EQ(ModeOf(existing), 0750u);
}

TEST_F(DataDirTest, FailuresThrowWithTheReason) {
  // A regular file placed where a folder would be needed.
  std::ofstream(dir.path / "file") << "x";
  struct Case {
    std::optional<fs::path> override;
    std::map<std::string, std::string> env;
    std::string messagePart;
  };
  // The first case must name the file that is in the way, not the longer path that was asked for.
  // In the last one the relative XDG_DATA_HOME is skipped, so the search falls through to HOME and
  // fails there.
  const Case cases[] = {
      {dir.path / "file" / "data", {}, (dir.path / "file").string() + " is not a folder"},
      {dir.path / "file", {}, "is not a folder"},
      {std::nullopt, {}, "HOME is not set"},
      {std::nullopt, {{"XDG_DATA_HOME", "relative"}}, "HOME is not set"},
  };
  for (const Case& c : cases) {
    try {
      ResolveDataDir(c.override, Environment(c.env));
      ADD_FAILURE() << "no error for " << c.messagePart;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
  }
}

// The working folder changes for one test and comes back.
class WorkingFolder {
 public:
  // The old folder is recorded in the initializer list, before the body changes it.
  explicit WorkingFolder(const fs::path& to) : before(fs::current_path()) { fs::current_path(to); }
  ~WorkingFolder() { fs::current_path(before); }
  // A copy would change the working folder back a second time, at the end of its own life.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path before;
};

TEST_F(DataDirTest, RelativeFolderBecomesAbsolute) {
  fs::create_directory(dir.path / "work");
  fs::path resolved;
  {
    // The inner scope ends before the checks, so the result is examined from a different working
    // folder than the one it was resolved in.
    WorkingFolder inside(dir.path / "work");
    resolved = ResolveDataDir(fs::path("saves/brisquel"), Environment({}));
  }
  // Paths made from it later must not depend on the working folder of that moment.
  EXPECT_TRUE(resolved.is_absolute()) << resolved;
  // Compares the files themselves rather than the spelling, so a link somewhere in the temporary
  // path does not matter.
  EXPECT_TRUE(fs::equivalent(resolved, dir.path / "work/saves/brisquel")) << resolved;
  {
    // A relative HOME is resolved against the working folder, so staying inside the temporary
    // directory keeps the created folders there.
    WorkingFolder inside(dir.path);
    const fs::path relativeHome =
        ResolveDataDir(std::nullopt, Environment({{"HOME", "home-relative"}}));
    EXPECT_TRUE(relativeHome.is_absolute()) << relativeHome;
  }
}

TEST_F(DataDirTest, FolderOthersCanWriteIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    mode_t mode;
    bool refused;
  };
  // The write bit for others decides: 0703 ends in 3 = 2 + 1, write and enter, and is refused,
  // while 0755 ends in 5 = 4 + 1, read and enter, and passes. The sticky bit only limits deleting
  // and renaming, so 01777 is still refused.
  const Case cases[] = {
      {"world-writable", 0777, true},   {"writable by our own group", 0770, false},
      {"others may write", 0703, true}, {"shared with the sticky bit", 01777, true},
      {"private", 0700, false},         {"readable by others", 0755, false},
  };
  for (const Case& c : cases) {
    // The mode is printed in decimal, so 0777 gives "mode-511"; the name only has to differ for
    // each case.
    const fs::path folder = dir.path / (std::string("mode-") + std::to_string(c.mode));
    fs::create_directory(folder);
    // Set explicitly because the umask trims the mode of a new folder but does not affect chmod.
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    bool threw = false;
    try {
      EXPECT_EQ(ResolveDataDir(folder, Environment({})), folder) << c.name;
    } catch (const std::runtime_error& error) {
      threw = true;
      EXPECT_NE(std::string(error.what()).find("can be written by other users"), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(threw, c.refused) << c.name;
    // Checked for refused folders too: the mode must not be repaired silently.
    EXPECT_EQ(ModeOf(folder), static_cast<unsigned>(c.mode)) << c.name;
  }
}

TEST_F(DataDirTest, FolderAnotherGroupCanWriteIsRefused) {
  // Only root can hand a folder to a group it is not in.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another group";
  const fs::path folder = dir.path / "shared-group";
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), 65534), 0);
  // The same 0770 that passes for our own group above, so the foreign group is the only
  // difference.
  ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
  try {
    ResolveDataDir(folder, Environment({}));
    ADD_FAILURE() << "a folder another group can write was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("can be written by other users"), std::string::npos)
        << error.what();
  }
}

TEST_F(DataDirTest, FolderOfAnotherUserIsRefused) {
  // Only root can give a folder away.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  const fs::path folder = dir.path / "theirs";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  // The folder is private at 0700, which leaves its owner as the only reason to refuse it.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  try {
    ResolveDataDir(folder, Environment({}));
    ADD_FAILURE() << "a folder of another user was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("belongs to another user"), std::string::npos)
        << error.what();
  }
}

// A link is followed once, to the folder it names, and that real folder is what the game uses:
// one of the player's own is taken, a folder of the system is refused however it is named.
TEST_F(DataDirTest, TheRealFolderIsUsedAndASystemFolderIsRefused) {
  const fs::path own = dir.path / "own";
  fs::create_directory(own);
  ::chmod(own.c_str(), 0700);
  fs::create_directory_symlink(own, dir.path / "to-own");
  // The expected path is canonical as well, since the temporary directory may itself be reached
  // through a link.
  EXPECT_EQ(ResolveDataDir(dir.path / "to-own", Environment({})), fs::canonical(own));
  for (const fs::path& target : {fs::path("/etc"), fs::path("/usr/share"), fs::path("/")}) {
    // A hash makes a distinct link name, as the targets contain slashes and cannot be used as
    // names themselves.
    const fs::path link = dir.path / ("to" + std::to_string(std::hash<std::string>{}(target)));
    fs::create_directory_symlink(target, link);
    for (const fs::path& named : {link, target}) {
      try {
        ResolveDataDir(named, Environment({}));
        ADD_FAILURE() << named << " was taken";
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("a folder of the system"), std::string::npos)
            << error.what();
      }
    }
  }
  EXPECT_FALSE(fs::exists("/etc/brisquel.lock"));
}

TEST_F(DataDirTest, LockIsHeldUntilItsHolderEnds) {
  // Held by pointer so that reset can release the lock in the middle of the test.
  auto first = std::make_unique<DataDirLock>(dir.path);
  EXPECT_EQ(first->GetOutcome(), DataDirLock::Outcome::Taken);
  {
    // Both holders live in the same process, so the lock has to tell apart two objects and not
    // just two processes.
    DataDirLock second(dir.path);
    EXPECT_EQ(second.GetOutcome(), DataDirLock::Outcome::Held);
  }
  // Another folder is not affected.
  fs::create_directory(dir.path / "other");
  EXPECT_EQ(DataDirLock(dir.path / "other").GetOutcome(), DataDirLock::Outcome::Taken);
  first.reset();
  DataDirLock again(dir.path);
  EXPECT_EQ(again.GetOutcome(), DataDirLock::Outcome::Taken);
}

TEST_F(DataDirTest, LockFileThatIsNoFileIsRefused) {
  const fs::path lock = dir.path / DataDirLock::kFileName;
  std::ofstream(dir.path / "victim") << "precious";
  // Following this link would open the victim file, whose content is compared at the end to show
  // that it was neither emptied nor overwritten.
  fs::create_symlink(dir.path / "victim", lock);
  EXPECT_THROW(DataDirLock{dir.path}, std::runtime_error);
  fs::remove(lock);
  // Opening a FIFO for reading or writing alone normally waits for the other end, so a careless
  // open would hang here instead of throwing.
  ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
  EXPECT_THROW(DataDirLock{dir.path}, std::runtime_error);
  std::ifstream victim(dir.path / "victim");
  std::string text;
  victim >> text;
  EXPECT_EQ(text, "precious");
}

}  // namespace
}  // namespace engine
