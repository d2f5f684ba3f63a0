/*
 * Checks the parts behind the developer code prompt: mapping a point to a screen region, parsing
 * the tap sequence and the code list, loading both from a config, and finding the actions for a
 * code. The two parsers treat mistakes differently: one bad step refuses the whole sequence, while
 * a bad code entry is dropped and the rest are kept. Problems are reported as text that must not
 * reveal a code. Repeated codes pass through the parser, and the router then settles which one
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/CheatCodeRouter.h"
#include "devtools/DevtoolsSettings.h"
#include "devtools/ScreenSide.h"
#include "engine/Log.h"
#include "engine/config/Config.h"

namespace brisquel {
namespace {

TEST(ScreenSideTest, APointFallsInItsThirdOfTheAreaCountedFromTheTop) {
  struct Case {
    engine::Vec2 point;
    engine::Vec2 size;
    ScreenSide side;
  };
  // For 480 x 800 the borders lie at x 160 and 320 and at y 266.7 and 533.3, with y counting
  // upwards. So (159.9, 533.4) is just inside TopLeft, and (160.1, 533.2) just inside
  // MiddleCenter. Points outside the area, and any point in an area of size zero, give None.
  const Case cases[] = {
      {{10, 790}, {480, 800}, ScreenSide::TopLeft},
      {{240, 790}, {480, 800}, ScreenSide::TopCenter},
      {{470, 790}, {480, 800}, ScreenSide::TopRight},
      {{10, 400}, {480, 800}, ScreenSide::MiddleLeft},
      {{240, 400}, {480, 800}, ScreenSide::MiddleCenter},
      {{470, 400}, {480, 800}, ScreenSide::MiddleRight},
      {{10, 10}, {480, 800}, ScreenSide::BottomLeft},
      {{240, 10}, {480, 800}, ScreenSide::BottomCenter},
      {{470, 10}, {480, 800}, ScreenSide::BottomRight},
      // The far edges belong to the last third; the near ones to the first.
      {{480, 0}, {480, 800}, ScreenSide::BottomRight},
      {{0, 800}, {480, 800}, ScreenSide::TopLeft},
      {{159.9f, 533.4f}, {480, 800}, ScreenSide::TopLeft},
      {{160.1f, 533.2f}, {480, 800}, ScreenSide::MiddleCenter},
      // A taller screen (1080 x 1920 on the width-matched canvas).
      {{470, 850}, {480, 853.33f}, ScreenSide::TopRight},
      {{10, 300}, {480, 853.33f}, ScreenSide::MiddleLeft},
      {{-1, 400}, {480, 800}, ScreenSide::None},
      {{240, 801}, {480, 800}, ScreenSide::None},
      {{240, 400}, {0, 0}, ScreenSide::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenSideAt(c.point, c.size), c.side)
        << c.point.x << "," << c.point.y << " in " << c.size.x << "x" << c.size.y;
  }
}

TEST(ScreenSideTest, NamesRoundTripExactly) {
  for (int i = 0; i <= 9; ++i) {
    // Goes by number: each value from 0 to 9 needs a name of its own, or reading the name back
    // would give another side.
    auto side = static_cast<ScreenSide>(i);
    EXPECT_EQ(ScreenSideFromName(ScreenSideName(side)), side);
  }
  // An unknown name gives an empty result, and upper and lower case must match.
  EXPECT_FALSE(ScreenSideFromName("topleft"));
  EXPECT_FALSE(ScreenSideFromName(""));
}

TEST(DevtoolsSettingsTest, SequencesParseOrAreRefusedWhole) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<TapControl> steps;
  };
  // Tap counts from 1 to 20 are accepted, and 0 and 21 fall just outside. Blank text is a valid,
  // empty sequence, but a trailing comma leaves an empty step and is refused. Blanks around names
  // and numbers are ignored.
  const Case cases[] = {
      {"", true, {}},
      {"   ", true, {}},
      {"TopLeft:2,BottomRight:3", true, {{ScreenSide::TopLeft, 2}, {ScreenSide::BottomRight, 3}}},
      {" MiddleCenter : 1 , TopRight:20 ",
       true,
       {{ScreenSide::MiddleCenter, 1}, {ScreenSide::TopRight, 20}}},
      {"TopLeft", false, {}},
      {"TopLeft:0", false, {}},
      {"TopLeft:21", false, {}},
      {"TopLeft:-1", false, {}},
      {"TopLeft:2x", false, {}},
      {"TopLeft:", false, {}},
      {"None:1", false, {}},
      {"topleft:1", false, {}},
      {"TopLeft:1,", false, {}},
      {"TopLeft:99999999999999999999", false, {}},
  };
  for (const Case& c : cases) {
    std::string problem;
    auto steps = DevtoolsSettings::ParseSequence(c.text, problem);
    // Fatal on a mismatch, because the lines below dereference the result.
    ASSERT_EQ(steps.has_value(), c.ok) << c.text << ": " << problem;
    if (!c.ok) {
      EXPECT_FALSE(problem.empty()) << c.text;
      // A refused sequence has no steps to compare, only its problem text.
      continue;
    }
    ASSERT_EQ(steps->size(), c.steps.size()) << c.text;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ((*steps)[i].side, c.steps[i].side) << c.text;
      EXPECT_EQ((*steps)[i].tapCount, c.steps[i].tapCount) << c.text;
    }
  }
}

TEST(DevtoolsSettingsTest, BadCodeEntriesAreLeftOutWithoutShowingTheirCode) {
  std::vector<std::string> problems;
  // Entries 1 and 8 are good; 2 to 7 each give one problem, which makes the six expected below.
  // The empty piece after the last semicolon is not counted as a mistake.
  auto codes = DevtoolsSettings::ParseCodes(
      " 4242 = addCoins , frameTimeOverlay ; SECRET1=bogus; =addCoins; SECRET2; SECRET3=;"
      "SECRET4=addCoins,,adsDebugger; x=y=grantAllDesigns; 4242=adsDebugger;",
      problems);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0].password, "4242");
  EXPECT_EQ(codes[0].actions, (std::vector<std::string>{"addCoins", "frameTimeOverlay"}));
  // The parser keeps both entries for 4242 in their order, and the router relies on that order to
  // prefer the later one.
  EXPECT_EQ(codes[1].password, "4242");
  EXPECT_EQ(codes[1].actions, (std::vector<std::string>{"adsDebugger"}));
  // "x=y=grantAllDesigns" is code "x" with the unknown action "y=grantAllDesigns".
  ASSERT_EQ(problems.size(), 6u);
  // Entries are counted from 1, and the position stands in for the code, which must not be shown.
  EXPECT_EQ(problems[0].rfind("entry 2: ", 0), 0u) << problems[0];
  for (const std::string& p : problems) {
    EXPECT_EQ(p.find("SECRET"), std::string::npos) << p;
    EXPECT_EQ(p.find("bogus"), std::string::npos) << p;
  }
}

TEST(DevtoolsSettingsTest, TheConfigFileGivesEverySettingAndItsProblemsNeverShowACode) {
  engine::LogCapture log;
  // Here the settings are nested in a "devtools" object, while the last config below uses the
  // dotted key "devtools.sequence"; both forms lead to the same setting.
  engine::Config config = engine::Config::Parse(
      R"({"devtools": {"sequence": "TopLeft:2,BottomRight:3",
                       "codes": "C0DE-A=addCoins;C0DE-B=nothing", "tapTimeoutSeconds": 0.5}})",
      "test");
  DevtoolsSettings settings = DevtoolsSettings::FromConfig(config);
  ASSERT_EQ(settings.sequence.size(), 2u);
  EXPECT_EQ(settings.sequence[1].side, ScreenSide::BottomRight);
  EXPECT_EQ(settings.sequence[1].tapCount, 3);
  EXPECT_DOUBLE_EQ(settings.tapTimeout, 0.5);
  ASSERT_EQ(settings.codes.size(), 1u);
  EXPECT_EQ(settings.codes[0].password, "C0DE-A");
  // Only the unknown action "nothing" is a problem, so exactly one error is logged.
  ASSERT_EQ(log.All().size(), 1u);
  EXPECT_EQ(log.All()[0].level, engine::Log::Level::Error);
  // The config's own log text must hide the sequence as well as the codes.
  EXPECT_EQ(config.ToLogString().find("C0DE"), std::string::npos);
  EXPECT_EQ(config.ToLogString().find("TopLeft"), std::string::npos);

  // An empty config gives no sequence and no codes, but a usable timeout.
  DevtoolsSettings defaults = DevtoolsSettings::FromConfig(engine::Config());
  EXPECT_TRUE(defaults.sequence.empty());
  EXPECT_TRUE(defaults.codes.empty());
  EXPECT_DOUBLE_EQ(defaults.tapTimeout, DevtoolsSettings::kDefaultTapTimeout);

  // "Top" is no region, so loading ends with an empty sequence instead of a partial one.
  engine::Config bad = engine::Config::Parse(R"({"devtools.sequence": "Top:2"})", "bad");
  EXPECT_TRUE(DevtoolsSettings::FromConfig(bad).sequence.empty());
}

TEST(CheatCodeRouterTest, GetTargetMethodTakesTheLastEntryOfACodeComparedOrdinally) {
  std::vector<std::string> ran;
  // `what` is captured by value because the parameter is gone once note returns, long before the
  // action runs. `ran` is shared by reference so that all actions write to one list.
  auto note = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
  CheatCodeRouter router;
  router.cheatsData = {
      {"abc", {note("first")}},
      {"xyz", {note("other")}},
      {"abc", {note("later"), note("later too")}},
  };
  struct Case {
    const char* code;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"abc", {"later", "later too"}},
      {"xyz", {"other"}},
      {"ABC", {}},
      {"abc ", {}},
      {"ab", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ran.clear();
    const CheatCodeRouter::Actions* actions = router.GetTargetMethod(c.code);
    // A code without an entry gives a null pointer, and OnSeqSuccess must then run nothing.
    EXPECT_EQ(actions != nullptr, !c.runs.empty()) << c.code;
    router.OnSeqSuccess(c.code);
    EXPECT_EQ(ran, c.runs) << c.code;
  }
}

}  // namespace
}  // namespace brisquel
