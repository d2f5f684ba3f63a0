/*
 * Runs short command scripts through ScriptRunner and checks the exit code together with the text
 * on stderr. The table tests go through RunCases and RunScript, which give each script a fresh
 * temporary directory and a new runner; tests that count queued random values or open a folder
 * build the runner themselves. Exit 0 means the script ran through, 1 a failed expect and 2 a
 * script error, reported as t.scn:LINE. Forced random values sit in engine::Random, outside the
 * runner, so they are cleared after a run to keep them from reaching the next one.
 */
#include "cli/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// The two streams are kept apart so that a case can demand an empty stderr from a script that
// prints.
struct Ran {
  int exit = -1;
  std::string out;
  std::string err;
};

Ran RunScript(const std::string& text) {
  // Declared before the runner, so the directory is destroyed after it and outlives everything the
  // runner does.
  testsupport::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  int exit = 0;
  {
    // The inner scope destroys the runner before the streams are read, so text written during its
    // teardown would still be part of the result.
    ScriptRunner runner({dir.path, 1, "en_US"}, out, err);
    exit = runner.RunText(text, "t.scn");
  }
  engine::Random::ClearForced();
  return {exit, out.str(), err.str()};
}

// The exit code must match exactly, while the stderr text only has to occur somewhere in the
// output.
struct Case {
  const char* what;
  std::string script;
  int exit;
  /// Text that stderr must hold; empty when it must be empty.
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Ran r = RunScript(c.script);
    EXPECT_EQ(r.exit, c.exit) << c.what << "\n" << r.err;
    // Emptiness needs its own comparison: a search for "" succeeds in any text, so it would never
    // notice an unexpected message.
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "") << c.what;
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": stderr was\n" << r.err;
    }
  }
}

constexpr const char* kMatch = "start\ntap Play\ntap playButton\n";

// Several numbers are chosen so that plain narrowing to 32 bits would give an ordinary value:
// 4294967301 is 2^32 + 5 and would become 5, and seat 4294967297 would become 1. Exit 2 shows they
// are refused instead. The index 9 can be read but finds no value, which is a failed expect with
// exit 1.
TEST(ScriptRunnerTest, NumbersOutOfRangeAreScriptErrors) {
  RunCases({
      {"a forced result past 32 bits", "rand 4294967301\n", 2,
       "t.scn:1: out of range for rand: 4294967301"},
      {"a forced result below 32 bits", "rand 1\nrand -4294967296\n", 2,
       "t.scn:2: out of range for rand: -4294967296"},
      {"a die face past 64 bits", "dice 99999999999999999999\n", 2,
       "t.scn:1: out of range for dice"},
      {"a list index past 64 bits",
       std::string("start\nexpect seats[99999999999999999999999] == 1\n"), 2,
       "t.scn:2: index out of range: 99999999999999999999999"},
      {"a list index past the list is a failed expect", "start\nexpect seats[9] == 1\n", 1,
       "t.scn:2: expect failed: found no value at seats[9]"},
      {"a stored int past 32 bits", "set Coins int 2147483648\n", 2,
       "t.scn:1: out of range for int"},
      {"a frame count past 64 bits", "start\nframes 99999999999999999999\n", 2,
       "t.scn:2: out of range for frames"},
      {"a compared value past double", "start\nexpect coins == 1e999\n", 2,
       "t.scn:2: out of range for value: 1e999"},
      {"a seat past 32 bits", "start\ntap die 4294967297\n", 2, "t.scn:2: out of range for seat"},
      {"a config value past 32 bits", "start\nconfig AI_CONTROL 4294967296\n", 2,
       "t.scn:2: out of range for config"},
      {"the largest 32-bit values still pass",
       "rand 2147483647 -2147483648\nset Coins int 2147483647\n", 0, ""},
  });
}

// The good values in front of the bad one must not stay queued: after "rand 1 2 4294967301" the
// count is 0, not 2. The same holds for "dice 1 2 7", where only the 7 is no die face.
TEST(ScriptRunnerTest, ABadValueQueuesNothingOfItsLine) {
  testsupport::TempDir dir;
  std::ostringstream out, err;
  ScriptRunner runner({dir.path, 1, "en_US"}, out, err);
  EXPECT_EQ(runner.RunText("rand 1 2 4294967301\n", "t.scn"), 2);
  EXPECT_EQ(engine::Random::ForcedCount(), 0u);
  EXPECT_EQ(runner.RunText("dice 1 2 7\n", "t.scn"), 2);
  EXPECT_EQ(engine::Random::ForcedCount(), 0u);
  engine::Random::ClearForced();
}

TEST(ScriptRunnerTest, RandAndDiceTakeAnyNumberOfValues) {
  for (const char* command : {"rand", "dice"}) {
    std::string line = command;
    for (int i = 0; i < 1500; ++i) line += " 1";
    testsupport::TempDir dir;
    std::ostringstream out, err;
    ScriptRunner runner({dir.path, 1, "en_US"}, out, err);
    EXPECT_EQ(runner.RunText(line + "\n", "t.scn"), 0) << command << ": " << err.str();
    EXPECT_EQ(engine::Random::ForcedCount(), 1500u) << command;
    // The queue is global, so the 1500 values of rand must go before those of dice are counted.
    engine::Random::ClearForced();
  }
}

// Blanks around the text are dropped and those inside it are kept. Quotes are removed only when
// the quoted string is the whole rest of the line: "Ada" King keeps its quotes because more text
// follows.
TEST(ScriptRunnerTest, FreeTextIsTheRestOfTheLineOrOneQuotedString) {
  struct Text {
    const char* rest;
    // The number of leading words to pass over: with 2, "Key string Bob" gives "Bob"; with 0 the
    // whole line is the text.
    std::size_t skip;
    const char* want;
  };
  for (const Text& t : {
           Text{"playerOneName Ada King", 1, "Ada King"},
           Text{"playerOneName   Ada   King  ", 1, "Ada   King"},
           Text{"playerOneName \"  Ada \\\"K\\\"  \"", 1, "  Ada \"K\"  "},
           Text{"playerOneName \"\"", 1, ""},
           Text{"playerOneName \"Ada\" King", 1, "\"Ada\" King"},
           Text{"Key string Bob", 2, "Bob"},
           Text{"log: GAME START", 0, "log: GAME START"},
       }) {
    EXPECT_EQ(ScriptRunner::FreeText(t.rest, t.skip), t.want) << t.rest;
  }
}

// In unquoted text a # starts a comment, so "Carl Gustav # not part of it" stores only the name.
// Inside quotes the # and the outer blanks belong to the value.
TEST(ScriptRunnerTest, TypeAndSetStringTakeTheRestOfTheLine) {
  RunCases({
      {"typed and stored names, unquoted and quoted",
       "set Player2 int 1\n"
       "set PlayerFourName string Carl Gustav # not part of it\n"
       "prefs PlayerFourName\n"
       "expect-printed PlayerFourName Carl Gustav\n"
       "set PlayerFourName string \"  #4  \"\n"
       "prefs PlayerFourName\n"
       "expect-printed \"PlayerFourName   #4  \"\n"
       "start\n"
       "tap Play\n"
       "type playerOneName Ada King\n"
       "toggle playerTwoToggle on\n"
       "type playerTwoName Zoë 名前 😀\n"
       "tap playButton\n"
       "expect seats[0].name == \"Ada King\"\n"
       "expect seats[1].name == \"Zoë 名前 😀\"\n",
       0, ""},
      {"set int still wants one value", "set Coins int 1 2\n", 2,
       "t.scn:1: usage: set KEY int|float|string VALUE"},
  });
}

TEST(ScriptRunnerTest, TypedTextMustBeValidUtf8) {
  struct Bad {
    const char* what;
    const char* bytes;
  };
  for (const Bad& b :
       {Bad{"a stray continuation byte", "A\x80"}, Bad{"a byte never used", "\xff"},
        Bad{"an overlong slash", "\xc0\xaf"}, Bad{"a surrogate half", "\xed\xa0\x80"},
        Bad{"a cut-off sequence", "Euro \xe2\x82"}, Bad{"past U+10FFFF", "\xf4\x90\x80\x80"}}) {
    // The type command is the third line, which the expected message names. No sample holds a zero
    // byte, so each C string is appended whole.
    Ran r = RunScript(std::string("start\ntap Play\ntype playerOneName ") + b.bytes + "\n");
    EXPECT_EQ(r.exit, 2) << b.what;
    EXPECT_NE(r.err.find("t.scn:3: the text is not valid UTF-8"), std::string::npos)
        << b.what << ": " << r.err;
  }
}

// After a log that printed "log: GAME START", each printing command replaces what
// expect-printed reads, even when it prints nothing; other commands leave it.
TEST(ScriptRunnerTest, EveryPrintingCommandReplacesTheLastOutput) {
  std::string before = std::string(kMatch) + "events\nlog\nexpect-printed log: GAME START\n";
  for (const char* command : {"log", "events", "sounds", "state", "prefs Coins", "where Play"}) {
    Ran r = RunScript(before + command + "\nexpect-printed log: GAME START\n");
    // Exit 1 rather than 2 shows that the command itself was accepted and only the later expect
    // failed.
    EXPECT_EQ(r.exit, 1) << command << " left the earlier output in place";
    EXPECT_NE(r.err.find("t.scn:8: expect failed: no line \"log: GAME START\""), std::string::npos)
        << command << ": " << r.err;
  }
  // The list includes expect-printed itself: reading the last output does not use it up.
  for (const char* command :
       {"frames 1", "expect coins >= 0", "expect-printed log: GAME START", "dice 3"}) {
    Ran r = RunScript(before + command + "\nexpect-printed log: GAME START\n");
    EXPECT_EQ(r.exit, 0) << command << ": " << r.err;
  }
}

TEST(ScriptRunnerTest, AFolderIsNoScript) {
  testsupport::TempDir dir;
  std::ostringstream out, err;
  ScriptRunner runner({dir.path, 1, "en_US"}, out, err);
  EXPECT_EQ(runner.RunFile(dir.path.string()), 2);
  EXPECT_EQ(err.str(), dir.path.string() + ":0: cannot read the script: it is a folder\n");
}

// A scripted tap is a click at the centre of the object: what lies on top there takes it.
TEST(ScriptRunnerTest, ATapReachesWhatAClickAtThatPointReaches) {
  // A tap that misses its target is no error: the scripts still end with exit 0 and only leave a
  // note on stderr. The expects after the tap prove what did or did not happen, such as soundOn
  // staying 0 behind the open question.
  RunCases({
      {"the sound button under the leave question",
       std::string(kMatch) + "expect soundOn == 0\n"
                             "tap inGameBackButton\n"
                             "expect panels has \"panelLeave\"\n"
                             "tap buttonSoundGame\n"
                             "expect soundOn == 0\n",
       0, "tap buttonSoundGame: covered by Canvas/panelLeave (blocked), nothing happened"},
      {"the menu's play button at the centre of the menu",
       "start\ntap panelMain\nexpect panels has \"panelPlayers\"\n", 0,
       "tap panelMain: Canvas/panelMain/mainButtonsHolder/Play lies on top there and took the tap"},
      {"a hidden control", "start\ntap playButton\n", 0,
       "tap playButton: inactive, nothing happened"},
      {"an uncovered die",
       std::string(kMatch) + "dice 6\ntap die 1\nexpect firstDiceTouched == true\n", 0, ""},
  });
}

// Each pin reports its own rectangle: the size of its figure, centred on its field.
TEST(ScriptRunnerTest, WhereGivesEachPinItsOwnRectangle) {
  Ran r = RunScript(std::string(kMatch) + "where pin1_1\nwhere pins/pin1_1/pinSprite\n");
  ASSERT_EQ(r.exit, 0) << r.err;
  std::istringstream lines(r.out);
  std::string name, pinState, spriteState;
  float px, py, pw, ph, sx, sy, sw, sh;
  // Each output line holds a name, the centre, the size and a state. The name is read twice only
  // to step over it.
  lines >> name >> px >> py >> pw >> ph >> pinState >> name >> sx >> sy >> sw >> sh >> spriteState;
  // The floats have no initial values and a failed stream leaves later ones untouched, so the test
  // must stop here if a field is missing.
  ASSERT_TRUE(lines) << r.out;
  EXPECT_EQ(pinState, "shown");
  EXPECT_NEAR(pw, sw, 0.5f);
  EXPECT_NEAR(ph, sh, 0.5f);
  // Equal sizes alone would also pass if both objects reported the same oversized rectangle, so
  // the width gets an upper bound too.
  EXPECT_LT(pw, 80.0f);
  // The centre is the pin's field, which lies on its figure.
  EXPECT_LT(std::abs(px - sx), sw / 2);
  EXPECT_LT(std::abs(py - sy), sh / 2);
}

}  // namespace
}  // namespace brisquel
