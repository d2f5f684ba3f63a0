/*
 * Drives the developer code prompt end to end in a launched app: taps in screen regions reach the
 * TapDetector, a completed sequence opens the prompt, and an accepted code runs its actions. The
 * fixture launches the app and collects the detector's accepted codes and failures in two vectors.
 * A test normally calls Configure with a sequence and a code list, then taps, often through
 * Unlock, and finishes with Enter or Cancel. Pauses between taps use the app's virtual clock, so
 * timeouts are tested without real waiting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "cli/App.h"
#include "devtools/CheatCodeRouter.h"
#include "devtools/FrameTimeOverlay.h"
#include "devtools/ScreenSide.h"
#include "devtools/TapDetector.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/config/Config.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "scene/CodePromptPanel.h"
#include "settings/Settings.h"
#include "shop/EquipmentManager.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

using engine::UiInput;
using engine::UiResult;
using engine::Vec2;

// Points near the screen's corners and edges, where the main menu has no control.
constexpr Vec2 kTopLeft{20, 780};
// y counts upwards. On a 480 x 800 canvas the thirds meet at x 160 and 320 and at y 267 and 533,
// so 460 is in the right column and 780 in the top row.
constexpr Vec2 kTopRight{460, 780};
constexpr Vec2 kBottomLeft{20, 20};
constexpr Vec2 kBottomRight{460, 20};
constexpr Vec2 kMiddleLeft{20, 400};

App::Options Options(const std::filesystem::path& dataDir) {
  App::Options options;
  options.dataDir = dataDir;
  options.locale = "en_US";
  return options;
}

// The game as launched, with the developer settings of a config file's JSON.
class CheatCodesTest : public ::testing::Test {
 protected:
  // The launch comes first because the detector is looked up in the app's scene. If the lookup
  // fails, the fatal assertion keeps the test body from running with a null detector.
  void SetUp() override {
    app.Launch();
    detector = Scene().FindObjectOfType<TapDetector>(true);
    ASSERT_NE(detector, nullptr);
    detector->onCodeFailed.AddListener([this](const std::string& e) { failures.push_back(e); });
    detector->onCodeAccepted.AddListener([this](const std::string& c) { accepted.push_back(c); });
  }

  engine::Scene& Scene() { return app.GetScene(); }
  // Throws instead of returning null, so callers can use the reference directly and a misspelt
  // name fails the test with that name in the message.
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = Scene().Find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  void Configure(const std::string& json) {
    ApplyDeveloperConfig(Scene(), engine::Config::Parse(json, "test"));
  }
  // Both texts are pasted into the JSON without escaping, so they must not contain quotes or
  // backslashes.
  void Configure(const std::string& sequence, const std::string& codes) {
    Configure(R"({"devtools.sequence": ")" + sequence + R"(", "devtools.codes": ")" + codes +
              R"("})");
  }
  bool PromptOpen() { return Find("codePrompt").activeInHierarchy(); }
  bool OverlayShown() { return Find("frameTimeOverlay").activeInHierarchy(); }

  // Taps at canvas points, `gap` seconds of the virtual clock apart.
  void TapAll(const std::vector<Vec2>& points, double gap = 0.3) {
    for (Vec2 p : points) {
      UiInput::Tap(Scene(), p);
      // The pause follows the last tap too, so the clock has moved on by `gap` before the caller
      // looks at the prompt.
      app.Advance(gap);
    }
  }
  // Types the code into the prompt and taps OK, as a person would.
  void Enter(const std::string& code) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(PromptOpen());
    auto* field = Find("codeField").GetComponent<engine::InputField>();
    ASSERT_EQ(UiInput::TypeText(*field, code), UiResult::Done);
    ASSERT_EQ(UiInput::TapOn(Find("codeOk")).result, UiResult::Done);
    app.RunFrames(1);
  }
  void Cancel() { ASSERT_EQ(UiInput::TapOn(Find("codeCancel")).result, UiResult::Done); }
  // These taps fit the sequence TopLeft:2,BottomRight:1 only, so a test must have configured
  // exactly that before calling this.
  void Unlock() {
    TapAll({kTopLeft, kTopLeft, kBottomRight});
    ASSERT_TRUE(PromptOpen());
  }

  // Must stay above `app`: members are built in order, and the app's options take this path.
  // Destruction runs the other way round, so the directory outlives the app.
  testsupport::TempDir dir;
  App app{Options(dir.path)};
  TapDetector* detector = nullptr;
  std::vector<std::string> failures;
  std::vector<std::string> accepted;
};

TEST_F(CheatCodesTest, WithoutASequenceACodeOrAConfigTheDetectorDoesNothing) {
  struct Case {
    const char* sequence;
    const char* codes;
    bool opens;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},  // no config handed over at all
      {"", "", false},
      {"TopLeft:1", "", false},
      {"", "1=addCoins", false},
      {"TopLeft:1", "1=bogus", false},  // the only code is left out
      {"Top:1", "1=addCoins", false},   // a bad sequence leaves it off
      {"TopLeft:1", "1=addCoins", true},
  };
  for (const Case& c : cases) {
    // The row without a config has to come first. All rows share one app, and a config applied by
    // an earlier row would still be in force.
    if (c.sequence) Configure(c.sequence, c.codes);
    for (Vec2 p : {kTopLeft, kTopRight, kBottomLeft, kBottomRight, kMiddleLeft}) {
      // For the last row the first of the fifteen taps completes the sequence, and the prompt must
      // still be open after the other fourteen.
      TapAll({p, p, p});
    }
    EXPECT_EQ(PromptOpen(), c.opens)
        << (c.sequence ? c.sequence : "(none)") << " / " << (c.codes ? c.codes : "(none)");
    if (PromptOpen()) Cancel();
  }
}

// The timeout limits the gap between neighbouring taps, not the whole sequence: two gaps of 1.4 s
// add up to 2.8 s and still pass with a timeout of 1.5, while a single gap of 1.6 s fails.
TEST_F(CheatCodesTest, TheSequenceMustComeInOrderAndInTime) {
  struct Case {
    const char* what;
    std::vector<Vec2> taps;
    // Needs one entry for each tap, as the loop reads gaps[i] without a check.
    std::vector<double> gaps;  // seconds after each tap
    double timeout;
    bool opens;
  };
  // The count in a region must be exact: with TopLeft:2, a third quick tap there spoils the run,
  // and only a tap elsewhere or a pause beyond the timeout allows a new start. In "a slow tap
  // begins anew" the 2 s gap discards the first tap, so the next two top-left taps and the
  // bottom-right one form a full sequence.
  const Case cases[] = {
      {"in time", {kTopLeft, kTopLeft, kBottomRight}, {1.4, 1.4, 0}, 1.5, true},
      {"too slow", {kTopLeft, kTopLeft, kBottomRight}, {0.3, 1.6, 0}, 1.5, false},
      {"slow but allowed", {kTopLeft, kTopLeft, kBottomRight}, {0.3, 2.5, 0}, 3.0, true},
      {"a slow tap begins anew",
       {kTopLeft, kTopLeft, kTopLeft, kBottomRight},
       {2, 0.3, 0.3, 0},
       1.5,
       true},
      {"wrong region",
       {kTopLeft, kTopRight, kTopLeft, kBottomRight},
       {0.3, 0.3, 0.3, 0},
       1.5,
       false},
      {"too many in a region",
       {kTopLeft, kTopLeft, kTopLeft, kBottomRight},
       {0.3, 0.3, 0.3, 0},
       1.5,
       false},
      {"a run too long stays wrong",
       {kTopLeft, kTopLeft, kTopLeft, kTopLeft, kBottomRight},
       {0.3, 0.3, 0.3, 0.3, 0},
       1.5,
       false},
      {"a run too long, elsewhere, then right",
       {kTopLeft, kTopLeft, kTopLeft, kBottomLeft, kTopLeft, kTopLeft, kBottomRight},
       {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0},
       1.5,
       true},
      {"order matters", {kBottomRight, kTopLeft, kTopLeft}, {0.3, 0.3, 0}, 1.5, false},
      {"after a wrong tap, again",
       {kBottomLeft, kTopLeft, kTopLeft, kBottomRight},
       {0.3, 0.3, 0.3, 0},
       1.5,
       true},
  };
  for (const Case& c : cases) {
    // A new config is applied for each case because the timeout differs; std::to_string writes 1.5
    // as 1.500000, which is a valid JSON number.
    Configure(R"({"devtools.sequence": "TopLeft:2,BottomRight:1", "devtools.codes": "1=addCoins",
                  "devtools.tapTimeoutSeconds": )" +
              std::to_string(c.timeout) + "}");
    // Five seconds are longer than the largest timeout in the table, 3.0.
    app.Advance(5);  // no leftovers from the case before
    for (std::size_t i = 0; i < c.taps.size(); ++i) {
      UiInput::Tap(Scene(), c.taps[i]);
      app.Advance(c.gaps[i]);
    }
    EXPECT_EQ(PromptOpen(), c.opens) << c.what;
    // An open prompt would take the taps of the next case.
    if (PromptOpen()) Cancel();
  }
}

TEST_F(CheatCodesTest, TapsOnControlsCountAndStillReachTheirControls) {
  ASSERT_EQ(UiInput::Click(Find("Play")), UiResult::Done);
  app.RunFrames(1);
  engine::GameObject& one = Find("playerOneToggle");
  engine::GameObject& four = Find("playerFourToggle");
  auto* canvas = Find("Canvas").GetComponent<engine::Canvas>();
  // Works out the region from the centre of the control's rectangle, so the sequence follows the
  // layout instead of fixed coordinates.
  auto sideOf = [canvas](engine::GameObject& o) {
    engine::Rect r = engine::RectTransform::Of(o).Rect();
    return ScreenSideAt({r.x + r.width / 2, r.y + r.height / 2}, canvas->size());
  };
  // With both toggles in one region the sequence could not tell the two steps apart.
  ASSERT_NE(sideOf(one), sideOf(four));
  Configure(std::string(ScreenSideName(sideOf(one))) + ":2," + ScreenSideName(sideOf(four)) + ":1",
            "1=addCoins");
  bool fourWasOn = four.GetComponent<engine::Toggle>()->isOn();
  // Two taps on the first toggle cancel each other out, so the proof that taps still reach
  // controls rests on the fourth, which is tapped once.
  for (engine::GameObject* o : {&one, &one, &four}) {
    EXPECT_EQ(UiInput::TapOn(*o).result, UiResult::Done) << o->name;
    app.Advance(0.3);
  }
  EXPECT_NE(four.GetComponent<engine::Toggle>()->isOn(), fourWasOn) << "the toggle took its tap";
  EXPECT_TRUE(PromptOpen());
}

TEST_F(CheatCodesTest, AnAcceptedCodeRunsItsActionsInOrder) {
  // Capturing starts before Configure, so messages written while the codes are read are searched
  // as well.
  engine::LogCapture log;
  Configure("TopLeft:2,BottomRight:1",
            "4242=addCoins,grantAllDesigns,frameTimeOverlay,adsDebugger;7=frameTimeOverlay");
  Unlock();
  Enter("4242");
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(accepted, std::vector<std::string>{"4242"});
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(GameManager::coins, 1000);
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), 1000);
  EXPECT_EQ(Find("textCoinsStart").GetComponent<engine::Text>()->text, "1000");
  auto* equipment = Scene().FindObjectOfType<EquipmentManager>(true);
  ASSERT_NE(equipment, nullptr);
  for (int f = 0; f < 4; ++f) {
    const auto& family = EquipmentManager::kFamilies[static_cast<std::size_t>(f)];
    for (int d = 0; d < family.count; ++d) {
      // The grant must reach both the stored keys and the manager's own list.
      EXPECT_EQ(family.ownedKeys->Get(d), 1) << family.ownedKeys->Key(d);
      EXPECT_EQ(equipment->Owned(f)[static_cast<std::size_t>(d)], 1) << family.ownedKeys->Key(d);
    }
  }
  EXPECT_TRUE(OverlayShown());
  app.Advance(1);
  // A frame of 1/60 s lasts 16.67 ms, shown with one decimal.
  EXPECT_EQ(Find("frameTimeOverlay/label").GetComponent<engine::Text>()->text, "16.7 ms");
  EXPECT_TRUE(Find("adsDebugger").activeInHierarchy());

  // The coins stop at the int limit; each code with the overlay toggles it.
  GameManager::coins = INT_MAX - 10;
  Unlock();
  Enter("4242");
  // INT_MAX - 10 plus 1000 does not fit an int, so the sum is held at the limit, and the stored
  // value must agree.
  EXPECT_EQ(GameManager::coins, INT_MAX);
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), INT_MAX);
  EXPECT_FALSE(OverlayShown());
  Unlock();
  Enter("7");
  EXPECT_TRUE(OverlayShown());
  for (const auto& line : log.All()) {
    EXPECT_EQ(line.text.find("4242"), std::string::npos) << "a code reached the log: " << line.text;
  }
}

// The first 1111 entry would add coins, so the zero balance shows that it was replaced and not
// merged with the later one.
TEST_F(CheatCodesTest, OfTwoEntriesWithTheSameCodeOnlyTheLaterRuns) {
  Configure("TopLeft:2,BottomRight:1", "1111=addCoins;2=adsDebugger;1111=frameTimeOverlay");
  Unlock();
  Enter("1111");
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(GameManager::coins, 0);
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), 0);
}

TEST_F(CheatCodesTest, AWrongCodeReportsAFailureAndRunsNothing) {
  engine::LogCapture log;
  Configure("TopLeft:2,BottomRight:1", "4242=addCoins,frameTimeOverlay");
  // One digit wrong, one missing, one too many, and a leading blank: the comparison is exact and
  // the input is not trimmed.
  for (const char* code : {"4243", "424", "42421", " 4242"}) {
    Unlock();
    Enter(code);
    EXPECT_FALSE(PromptOpen()) << code;
  }
  Unlock();
  Enter("");
  Unlock();
  Cancel();
  EXPECT_FALSE(PromptOpen());
  // The order matters: four wrong codes, then OK with an empty field, then Cancel. An empty field
  // is reported differently from a wrong code.
  EXPECT_EQ(failures, (std::vector<std::string>{TapDetector::kWrongCode, TapDetector::kWrongCode,
                                                TapDetector::kWrongCode, TapDetector::kWrongCode,
                                                TapDetector::kNoCode, TapDetector::kCancelled}));
  EXPECT_TRUE(accepted.empty());
  EXPECT_EQ(GameManager::coins, 0);
  EXPECT_FALSE(OverlayShown());
  for (const auto& line : log.All()) {
    // "424" occurs in the configured code and in each wrong one typed above, so one search covers
    // them all.
    EXPECT_EQ(line.text.find("424"), std::string::npos) << "a code reached the log: " << line.text;
  }
}

TEST_F(CheatCodesTest, ThePromptTakesEveryTapAndItsOwnTapsBeginNoSequence) {
  Configure("MiddleLeft:1", "1=addCoins");
  auto* canvas = Find("Canvas").GetComponent<engine::Canvas>();
  engine::Rect ok = engine::RectTransform::Of(Find("codeOk")).Rect();
  TapAll({kMiddleLeft});
  ASSERT_TRUE(PromptOpen());
  ASSERT_EQ(ScreenSideAt({ok.x + ok.width / 2, ok.y + ok.height / 2}, canvas->size()),
            ScreenSide::MiddleLeft)
      << "OK sits in the sequence's region, so a tap on it would open the prompt again";
  // The menu's Quit button lies under the prompt's shade.
  EXPECT_EQ(UiInput::TapOn(Find("Quit")).result, UiResult::Blocked);
  // The tap on OK falls in MiddleLeft, which alone would complete the sequence. The prompt staying
  // closed shows that this tap was not counted.
  Enter("1");
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(GameManager::coins, 1000);
  // The blocked tap on Quit must not have had its effect either.
  EXPECT_FALSE(Find("panelConfirmQuit").activeInHierarchy());
}

TEST_F(CheatCodesTest, ScreenPixelsOfATallScreenMapToItsRegions) {
  // The screen size is global, so the old values are put back at the end for the tests that
  // follow.
  int width = engine::Screen::width, height = engine::Screen::height;
  engine::Screen::width = 1080;
  engine::Screen::height = 1920;
  Configure("TopRight:1,BottomLeft:1", "1=addCoins");
  // At 1080 pixels to 480 canvas units the scale is 2.25, so this point becomes about (476, 849)
  // on a canvas 853 high. Taken as canvas units without scaling, x 1070 would lie outside every
  // region.
  UiInput::TapScreen(Scene(), {1070, 1910});
  app.Advance(0.3);
  UiInput::TapScreen(Scene(), {10, 10});
  app.RunFrames(1);
  EXPECT_TRUE(PromptOpen());
  engine::Screen::width = width;
  engine::Screen::height = height;
}

}  // namespace
}  // namespace brisquel
