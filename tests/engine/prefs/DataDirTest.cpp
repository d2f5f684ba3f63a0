#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "engine/prefs/DataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

GetEnv Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class DataDirTest : public ::testing::Test {
 protected:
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
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
  }
}

TEST_F(DataDirTest, CreatesMissingFoldersPrivate) {
  const mode_t oldMask = ::umask(0);  // a permissive umask must not widen the folders
  const fs::path made = ResolveDataDir(std::nullopt, Environment({{"HOME", home.string()}}));
  ::umask(oldMask);
  for (const fs::path& created : {home, home / ".local", home / ".local/share", made}) {
    EXPECT_EQ(ModeOf(created), 0700u) << created;
  }
}

TEST_F(DataDirTest, ExistingFolderKeepsItsMode) {
  const fs::path existing = dir.path / "existing";
  fs::create_directory(existing);
  ::chmod(existing.c_str(), 0750);
  EXPECT_EQ(ResolveDataDir(existing, Environment({})), existing);
  EXPECT_EQ(ModeOf(existing), 0750u);
}

TEST_F(DataDirTest, FailuresThrowWithTheReason) {
  std::ofstream(dir.path / "file") << "x";
  struct Case {
    std::optional<fs::path> override;
    std::map<std::string, std::string> env;
    std::string messagePart;
  };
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

}  // namespace
}  // namespace engine
