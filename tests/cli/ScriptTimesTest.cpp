/*
 * Checks how scripts treat the seconds given to advance and settle. Negative, non-finite and too
 * large values end the script with exit 2 and a message for their line, while the limit of
 * 1000000000 itself runs. RunScript gives each script its own directory and runner and clears the
 * forced random values afterwards.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/ScriptRunner.h"
#include "engine/Random.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

struct Ran {
  int exit = -1;
  std::string err;
};

Ran RunScript(const std::string& text) {
  testsupport::TempDir dir;
  std::ostringstream out, err;
  int exit = 0;
  {
    ScriptRunner runner({dir.path, 1, "en_US"}, out, err);
    exit = runner.RunText(text, "t.scn");
  }
  engine::Random::ClearForced();
  return {exit, err.str()};
}

TEST(ScriptTimesTest, TimesOutOfRangeAreScriptErrorsOnTheirLine) {
  struct Case {
    const char* line;
    const char* err;
  };
  const Case cases[] = {
      {"advance -1", "t.scn:2: seconds must not be negative"},
      {"advance nan", "t.scn:2: not a number for seconds: nan"},
      {"advance inf", "t.scn:2: not a number for seconds: inf"},
      {"advance -inf", "t.scn:2: not a number for seconds: -inf"},
      {"advance 1e999", "t.scn:2: out of range for seconds: 1e999"},
      {"advance 1e308", "t.scn:2: seconds must be at most 1000000000: 1e308"},
      {"advance 1000000000.5", "t.scn:2: seconds must be at most 1000000000: 1000000000.5"},
      {"settle 1e300", "t.scn:2: seconds must be at most 1000000000: 1e300"},
      {"settle -0.5", "t.scn:2: seconds must not be negative"},
      {"settle nan", "t.scn:2: not a number for seconds: nan"},
      {"settle infinity", "t.scn:2: not a number for seconds: infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The last line is there to fail: a script that ran on past the bad time would end with exit 1
    // and a different message.
    Ran r = RunScript(std::string("start\n") + c.line + "\nexpect t == -1\n");
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, std::string(c.err) + "\n");
  }
}

TEST(ScriptTimesTest, TheLongestTimesRunAsAsked) {
  // In the background only the clock moves, so the longest advance is cheap there.
  Ran background = RunScript(
      "start\npause on\nadvance 1000000000\nexpect t >= 1000000000\npause off\n"
      "advance 2.5\nexpect t >= 1000000002.5\n");
  EXPECT_EQ(background.exit, 0) << background.err;
  // The script asks only for t >= 10, the 1e1 seconds of the advance, so settle is free to finish
  // long before its limit.
  Ran match = RunScript(
      "start\ntap Play\ntap playButton\nsettle 1000000000\nadvance 1e1\n"
      "expect t >= 10\n");
  EXPECT_EQ(match.exit, 0) << match.err;
}

}  // namespace
}  // namespace brisquel
