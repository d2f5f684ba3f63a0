/*
 * Checks which addresses UrlOpener accepts and how it hands them to a handler program. The run
 * tests start a small recorder in the handler's place, steer it through environment variables and
 * compare the file it writes. Those variables must be set before Open, and WaitAll must return
 * before the file or the exit status is looked at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/sdl/UrlOpener.h"
#include "support/TempDir.h"

namespace {

using engine::sdl::UrlOpener;

TEST(UrlOpenerTest, OnlyPlainWebAddressesArePassedOn) {
  struct Case {
    const char* url;
    bool web;
  };
  for (const Case& c :
       {Case{"https://example.org/Privacy_Policy.pdf", true}, Case{"http://example.org", true},
        Case{"HTTPS://EXAMPLE.ORG/", true}, Case{"https://", false},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"ftp://example.org", false}, Case{"--help", false}, Case{"", false},
        Case{"https://example.org/a b", false}, Case{"https://example.org/\n--x", false},
        Case{" https://example.org", false}}) {
    EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.web) << c.url;
  }
}

struct UrlOpenerRunTest : ::testing::Test {
  UrlOpenerRunTest() {
    setenv("ARGV_RECORD", record.c_str(), 1);
    unsetenv("ARGV_EXIT");
  }
  ~UrlOpenerRunTest() override {
    unsetenv("ARGV_RECORD");
    unsetenv("ARGV_EXIT");
  }
  std::string Recorded() const {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Comes first because record and marker are built from its path.
  testsupport::TempDir dir;
  std::filesystem::path record = dir.path / "argv.txt";
  std::filesystem::path marker = dir.path / "marker";
};

TEST_F(UrlOpenerRunTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
  UrlOpener opener(ARGV_RECORDER);
  // A shell would expand this and create the marker file. ${IFS} stands in for a space, which
  // IsWebAddress would refuse.
  std::string url = "https://example.org/?a=1&b=$(touch${IFS}" + marker.string() + ")`id`;|";
  engine::LogCapture log;
  ASSERT_TRUE(opener.Open(url));
  opener.WaitAll();
  EXPECT_EQ(Recorded(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(log.All().empty());
  EXPECT_EQ(opener.Running(), 0u);
}

TEST_F(UrlOpenerRunTest, RefusedAddressesStartNothing) {
  UrlOpener opener(ARGV_RECORDER);
  engine::LogCapture log;
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_EQ(opener.Running(), 0u);
  // The recorder creates this file when it runs, so its absence shows that nothing was started.
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_EQ(log.All().size(), 1u);
}

TEST_F(UrlOpenerRunTest, AHandlerThatFailsOrIsMissingIsLogged) {
  setenv("ARGV_EXIT", "3", 1);
  UrlOpener failing(ARGV_RECORDER);
  engine::LogCapture log;
  ASSERT_TRUE(failing.Open("https://example.org"));
  failing.WaitAll();
  ASSERT_EQ(log.All().size(), 1u);
  EXPECT_NE(log.All()[0].text.find("status 3"), std::string::npos);

  UrlOpener missing((dir.path / "no-such-program").string());
  EXPECT_FALSE(missing.Open("https://example.org"));
  // The capture still holds the line about status 3, so the missing program adds the second.
  EXPECT_EQ(log.All().size(), 2u);
}

}  // namespace
