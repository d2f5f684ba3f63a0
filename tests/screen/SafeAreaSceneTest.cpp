// The game's scene on screens of other shapes and with safe-area insets: the canvas fills the
// screen, the panels and their controls keep to the safe area, and the strips outside it take
// the panels' colours.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/UIManager.h"
#include "cli/App.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "screen/NotchColorChanger.h"
#include "screen/PanelMode.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

using engine::Screen;

// Tolerance in canvas units: positions come from dividing pixels by the scale factor, so floats
// seldom match exactly.
constexpr float kNear = 0.01f;

// Holds the app in an optional so that one test can launch it again on screen after screen. The
// screen's size and safe area are static, shared by all tests in the process.
struct SafeAreaScene : ::testing::Test {
  // The app goes first, while the screen still has the shape it ran on; then the statics return to
  // the 480x800 reference for the next test.
  ~SafeAreaScene() override {
    app.reset();
    Screen::width = 480;
    Screen::height = 800;
    Screen::safeArea = {0.0f, 0.0f, 480.0f, 800.0f};
  }

  // Ends the previous app before touching the screen, and sets the size before the new app is
  // built from it. Insets are in pixels, in the order left, top, right, bottom. All launches in
  // one test share the same directory.
  void Launch(int width, int height, engine::Insets insets = {}, bool cpuSeats = false) {
    app.reset();
    Screen::width = width;
    Screen::height = height;
    app.emplace(App::Options{dir.path, 1, "en_US", insets});
    if (cpuSeats) {
      // Robot avatars on seats 1 and 3: the match plays itself.
      app->Store().SetInt("Player1", 17);
      app->Store().SetInt("Player3", 19);
      // The avatars must be in the store before Launch, so that the seats are already CPU seats
      // when the scene starts.
      app->Store().Save();
    }
    app->Launch();
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = app->GetScene().Find(name);
    if (!o) ADD_FAILURE() << name << " not found";
    return *o;
  }
  // In canvas units with y growing upwards: y is the lower edge and y + height the upper one.
  // Pixel values must be divided by the canvas's scale factor before they are compared with it.
  engine::Rect RectOf(const std::string& name) {
    return engine::RectTransform::Of(Find(name)).Rect();
  }
  void Tap(const std::string& name) {
    ASSERT_EQ(engine::UiInput::Click(Find(name)), engine::UiResult::Done) << name;
    app->RunFrames(1);
  }
  engine::Canvas& Canvas() { return *Find("Canvas").GetComponent<engine::Canvas>(); }
  engine::Color Up() { return Find("Canvas/backGroundUp").GetComponent<engine::Image>()->color; }
  engine::Color Down() {
    return Find("Canvas/backGroundDown").GetComponent<engine::Image>()->color;
  }
  engine::Color GameColour() {
    return Find("Canvas/panelGame").GetComponent<engine::Image>()->color;
  }

  testsupport::TempDir dir;
  std::optional<App> app;
};

// Each edge may stick out by kNear, so a control flush with the border still counts as inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kNear && inner.y >= outer.y - kNear &&
         inner.x + inner.width <= outer.x + outer.width + kNear &&
         inner.y + inner.height <= outer.y + outer.height + kNear;
}

void ExpectRect(const engine::Rect& got, const engine::Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kNear) << what;
  EXPECT_NEAR(got.y, want.y, kNear) << what;
  EXPECT_NEAR(got.width, want.width, kNear) << what;
  EXPECT_NEAR(got.height, want.height, kNear) << what;
}

// Every control a person can tap on the panel lies in the safe area.
void ExpectControlsInside(engine::GameObject& panel, const engine::Rect& safe,
                          const std::string& what) {
  auto buttons = panel.GetComponentsInChildren<engine::Button>();
  // Without this check a panel where no button was found would pass, since the loop would have
  // nothing to test.
  EXPECT_FALSE(buttons.empty()) << what;
  for (engine::Button* b : buttons) {
    engine::Rect r = engine::RectTransform::Of(b->gameObject()).Rect();
    EXPECT_TRUE(Inside(r, safe)) << what << ": " << b->gameObject().Path() << " at " << r.x << ","
                                 << r.y << " " << r.width << "x" << r.height;
  }
}

struct InsetCase {
  int width, height;
  engine::Insets insets;
};

TEST_F(SafeAreaScene, ThePanelsAndTheirControlsKeepToTheSafeArea) {
  for (const InsetCase& c :
       {InsetCase{480, 800, {}}, InsetCase{1080, 1920, {0, 120, 0, 60}},
        InsetCase{720, 1600, {0, 90, 0, 48}}, InsetCase{720, 1600, {40, 0, 40, 0}},
        InsetCase{480, 800, {0, 100, 0, 100}}}) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                             std::to_string(c.insets.left) + "," + std::to_string(c.insets.top) +
                             "," + std::to_string(c.insets.right) + "," +
                             std::to_string(c.insets.bottom);
    Launch(c.width, c.height, c.insets);
    // Pixels per canvas unit. Dividing by it turns the pixel sizes and insets of the case into the
    // units RectOf returns.
    float k = Canvas().scaleFactor();
    engine::Rect safe = RectOf("Canvas/SafeArea");
    const engine::Insets& i = c.insets;
    // The rectangle starts at the bottom left, so its y comes from the bottom inset; the top inset
    // only shortens the height. For 1080x1920 with 120 above and 60 below, that is y = 60 / k and
    // height = 1740 / k.
    ExpectRect(safe,
               {static_cast<float>(i.left) / k, static_cast<float>(i.bottom) / k,
                static_cast<float>(c.width - i.left - i.right) / k,
                static_cast<float>(c.height - i.top - i.bottom) / k},
               what + " SafeArea");
    // The layout of the reference screen fits the safe area whole.
    EXPECT_GE(safe.width, 480.0f - kNear) << what;
    // Height can be the tighter limit. On 1080x1920 the width alone would allow a scale of 1080 /
    // 480 = 2.25, but the 1740 safe pixels must hold 800 units, so k can be 2.175 at most. On
    // 480x800 with 100 off both ends, 600 pixels are left and k may not exceed 0.75.
    EXPECT_GE(safe.height, 800.0f - kNear) << what;

    ExpectRect(RectOf("Canvas/panelMain"), safe, what + " panelMain");
    ExpectControlsInside(Find("Canvas/panelMain"), safe, what + " menu");
    Tap("Play");
    ExpectRect(RectOf("Canvas/panelPlayers"), safe, what + " panelPlayers");
    ExpectControlsInside(Find("Canvas/panelPlayers"), safe, what + " players panel");
    Tap("playButton");
    ExpectRect(RectOf("Canvas/panelGame"), safe, what + " panelGame");
    ExpectControlsInside(Find("Canvas/panelGame"), safe, what + " game panel");
    EXPECT_TRUE(Inside(RectOf("boardImage"), safe)) << what;
  }
}

TEST_F(SafeAreaScene, TheBottomButtonsSitAboveTheReserveOverTheSafeAreasLowerEdge) {
  Launch(1080, 1920, {0, 120, 0, 60});
  Tap("Play");
  auto* mode = Find("Canvas/panelPlayers").GetComponent<PanelMode>();
  ASSERT_NE(mode, nullptr) << "the players panel's options button has its PanelMode";
  EXPECT_EQ(mode->optionsButton, &Find("panelPlayers/Options"));
  EXPECT_EQ(mode->localStatsButton, nullptr) << "the statistics button is not in the bottom row";
  float k = Canvas().scaleFactor();
  // The bottom inset of 60 and the mode's y are both pixels, so they are added first and then
  // divided by the scale together.
  EXPECT_NEAR(Find("panelPlayers/Options").Position().y, (60.0f + mode->y) / k, kNear);
  // Shown again, it stays there.
  Tap("BackFromPlayers");
  Tap("Play");
  // An offset added anew at each showing, rather than set, would lift the button further and fail
  // here.
  EXPECT_NEAR(Find("panelPlayers/Options").Position().y, (60.0f + mode->y) / k, kNear);
}

// Exact on purpose: a strip must have the panel's very colour, and a near match would show as a
// seam.
bool SameColour(engine::Color a, engine::Color b) {
  return a == b;
}

TEST_F(SafeAreaScene, TheStripsTakeThePanelColoursAndTheMatchScreensInAMatch) {
  // Insets at the top and the bottom leave a strip at each end, and the CPU seats let the match
  // finish without taps for each throw.
  Launch(1080, 1920, {0, 120, 0, 60}, true);
  // The game panel's strips are the canvas's: one pair, behind the panels.
  EXPECT_EQ(app->GetScene().FindAllByName("backGroundUp").size(), 1u);
  EXPECT_EQ(app->GetScene().FindAllByName("backGroundDown").size(), 1u);
  engine::Rect safe = RectOf("Canvas/SafeArea");
  engine::Rect up = RectOf("Canvas/backGroundUp");
  engine::Rect down = RectOf("Canvas/backGroundDown");
  EXPECT_NEAR(up.y + up.height, Canvas().size().y, kNear);
  // Each strip must reach from the canvas's outer edge at least to the safe area. Overlap is
  // allowed because the strips lie behind the panels, but a gap would show.
  EXPECT_LE(up.y, safe.y + safe.height);
  EXPECT_NEAR(down.y, 0.0f, kNear);
  EXPECT_GE(down.y + down.height, safe.y);

  EXPECT_TRUE(SameColour(Up(), NotchColorChanger::kUpper));
  EXPECT_TRUE(SameColour(Down(), NotchColorChanger::kLower));
  Tap("Play");
  EXPECT_TRUE(SameColour(Up(), NotchColorChanger::kUpper));
  Tap("playButton");
  EXPECT_TRUE(SameColour(Up(), GameColour()));
  EXPECT_TRUE(SameColour(Down(), GameColour()));
  // The statistics panel is a screen of its own, over the running match; back, the strips are
  // the match's again.
  Find("Canvas").GetComponent<UIManager>()->LocalStats(2);
  // LocalStats is called directly, without the frame that Tap would run, so the frame is run here
  // before the colours are read.
  app->RunFrames(1);
  ASSERT_TRUE(Find("Canvas/panelLocalStats").activeInHierarchy());
  EXPECT_TRUE(SameColour(Up(), NotchColorChanger::kUpper));
  EXPECT_TRUE(SameColour(Down(), NotchColorChanger::kLower));
  Tap("BackFromLocalStats");
  EXPECT_TRUE(Find("Canvas/panelGame").activeInHierarchy());
  EXPECT_TRUE(SameColour(Up(), GameColour()));
  EXPECT_TRUE(SameColour(Down(), GameColour()));

  // Two CPU seats play the match to its end.
  Tap("player1Dice/dice");
  engine::GameObject& winner = Find("panelGame/winner");
  // Gives the match up to 120 x 5 = 600 simulated seconds and stops as soon as the winner panel
  // shows; the assertion after it catches a match that did not end.
  for (int i = 0; i < 120 && !winner.activeInHierarchy(); ++i) app->Advance(5.0);
  ASSERT_TRUE(winner.activeInHierarchy());
  // Play again passes through the players panel within one frame: its delayed colours must not
  // win over the match's.
  Tap("PlayAgainClicked");
  // Two frames on top of the one in Tap leave time for a late colour change to land, so the check
  // sees the settled colour.
  app->RunFrames(2);
  EXPECT_TRUE(Find("Canvas/panelGame").activeInHierarchy());
  EXPECT_TRUE(SameColour(Up(), GameColour()));
  EXPECT_TRUE(SameColour(Down(), GameColour()));
  // Leaving the match for the players panel.
  Tap("inGameBackButton");
  Tap("LeavedGame");
  app->RunFrames(1);
  EXPECT_TRUE(Find("Canvas/panelPlayers").activeInHierarchy());
  EXPECT_TRUE(SameColour(Up(), NotchColorChanger::kUpper));
  EXPECT_TRUE(SameColour(Down(), NotchColorChanger::kLower));
}

struct ShapeCase {
  int width, height;
};

TEST_F(SafeAreaScene, TheCanvasFillsTallScreensWithControlsAtTheirEdgesAndASquareBoard) {
  for (const ShapeCase& c :
       {ShapeCase{720, 1600}, ShapeCase{1080, 1920}, ShapeCase{1440, 3200}, ShapeCase{480, 800}}) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    Launch(c.width, c.height);
    // Matched by width: 480 units across, as tall as the screen's shape makes it.
    engine::Vec2 size = Canvas().size();
    EXPECT_NEAR(size.x, 480.0f, kNear) << what;
    // The height in units follows the shape, not the pixel count: 720x1600 and 1440x3200 both give
    // about 1066.7, 1080x1920 gives 853.3 and 480x800 gives 800.
    EXPECT_NEAR(size.y, 480.0f * static_cast<float>(c.height) / static_cast<float>(c.width), kNear)
        << what;
    // These launches have no insets, so the panels must cover the whole canvas.
    const engine::Rect whole{0.0f, 0.0f, size.x, size.y};
    ExpectRect(RectOf("Canvas/panelMain"), whole, what + " panelMain");
    engine::Rect coins = RectOf("textCoinsStart");
    EXPECT_GT(coins.y + coins.height, size.y - 25.0f) << what << ": the coins keep to the top";

    Tap("Play");
    Tap("playButton");
    ExpectRect(RectOf("Canvas/panelGame"), whole, what + " panelGame");
    engine::Rect back = RectOf("inGameBackButton");
    EXPECT_LT(back.x, 25.0f) << what;
    EXPECT_GT(back.y + back.height, size.y - 25.0f) << what;
    engine::Rect sound = RectOf("buttonSoundGame");
    EXPECT_GT(sound.x + sound.width, size.x - 25.0f) << what;
    EXPECT_GT(sound.y + sound.height, size.y - 25.0f) << what;
    EXPECT_LT(RectOf("rotateTable").y, 25.0f) << what;
    engine::Rect board = RectOf("boardImage");
    EXPECT_NEAR(board.width, board.height, kNear) << what;
    EXPECT_NEAR(board.x + board.width / 2, size.x / 2, kNear) << what;
    EXPECT_NEAR(board.y + board.height / 2, size.y / 2, kNear) << what;
    // The seat corners stay beside the board's corners.
    engine::Rect corner = RectOf("player1Avatar");
    // Seat 1's corner is below the board: its upper edge may overlap the board by less than 1 unit
    // and hang less than 40 units under it.
    EXPECT_LT(corner.y + corner.height, board.y + 1.0f) << what;
    EXPECT_GT(corner.y + corner.height, board.y - 40.0f) << what;
  }
}

TEST_F(SafeAreaScene, TheSeatCornersStayBesideTheBoardWhenTheWindowChangesShapeBetweenMatches) {
  Launch(480, 800);
  Tap("Play");
  Tap("playButton");
  Tap("inGameBackButton");
  Tap("LeavedGame");
  // The window is dragged taller, as the desktop lets a person do.
  Screen::width = 720;
  Screen::height = 1600;
  // The app was launched without insets, so the safe area is set by hand to the whole new window,
  // together with width and height.
  Screen::safeArea = {0.0f, 0.0f, 720.0f, 1600.0f};
  // Lets the canvas take the new size before the match opens again. The game panel was already
  // laid out once at 480x800, so corner positions kept from then would be wrong now.
  app->RunFrames(1);
  Tap("playButton");
  engine::Rect board = RectOf("boardImage");
  for (const char* seat : {"player1Avatar", "player1Dice"}) {
    engine::Rect r = RectOf(seat);
    EXPECT_LT(r.y + r.height, board.y + 1.0f) << seat;
    EXPECT_GT(r.y + r.height, board.y - 40.0f) << seat << " is stranded away from the board";
  }
  // Seat 3 is on the far side, so here the corner's lower edge is measured against the board's
  // upper edge, with the same limits mirrored.
  engine::Rect corner = RectOf("player3Avatar");
  EXPECT_GT(corner.y, board.y + board.height - 1.0f);
  EXPECT_LT(corner.y, board.y + board.height + 40.0f);
}

TEST_F(SafeAreaScene, OnAScreenWiderThanTheLayoutRowsStayTogetherAndTheTopBarKeepsToItsCorners) {
  // 3:4, a tablet: the canvas is 600 x 800 units.
  Launch(600, 800);
  // Height decides the scale here: 800 / 800 = 1 is less than 600 / 480 = 1.25, so 600 pixels stay
  // 600 units.
  ASSERT_NEAR(Canvas().size().x, 600.0f, kNear);
  Tap("Play");
  engine::Rect toggle = RectOf("playerOneToggle");
  engine::Rect name = RectOf("playerOneName");
  // As laid out for 480 x 800: 280 units from the toggle's centre to the name field's.
  EXPECT_NEAR((name.x + name.width / 2) - (toggle.x + toggle.width / 2), 280.0f, kNear);
  // The 480-unit layout is centred in 600, which leaves 60 on either side; the toggle's centre at
  // 50 in the layout therefore lands at 110.
  EXPECT_NEAR(toggle.x + toggle.width / 2, 50.0f + 60.0f, kNear) << "the row sits in the middle";
  engine::Rect back = RectOf("BackFromPlayers");
  // The bar's controls hold to the canvas edges instead: shifted by 60 like the rows, they would
  // miss both 25-unit limits.
  EXPECT_LT(back.x, 25.0f);
  engine::Rect coins = RectOf("textCoinsPlayers");
  EXPECT_GT(coins.x + coins.width, 600.0f - 25.0f);
}

// The text must be exactly four unsigned whole numbers in the order left, top, right, bottom.
// Signs, spaces, fractions, a trailing comma and a number too large for an int give no value at
// all, not a partly filled result.
TEST(SafeAreaOption, InsetsAreFourWholeNumbersThatLeaveAUsableArea) {
  struct Case {
    const char* text;
    bool parses;
    engine::Insets insets;
  };
  for (const Case& c :
       {Case{"0,120,0,60", true, {0, 120, 0, 60}}, Case{"0,0,0,0", true, {}},
        Case{"7,8,9,10", true, {7, 8, 9, 10}}, Case{"0,120,0", false, {}},
        Case{"0,120,0,60,1", false, {}}, Case{"0,-1,0,0", false, {}}, Case{"0,+1,0,0", false, {}},
        Case{"0, 1,0,0", false, {}}, Case{"0,1.5,0,0", false, {}}, Case{"", false, {}},
        Case{"a,b,c,d", false, {}}, Case{"0,99999999999,0,0", false, {}},
        Case{"0,120,0,60,", false, {}}}) {
    auto got = ParseInsets(c.text);
    ASSERT_EQ(got.has_value(), c.parses) << c.text;
    if (got) {
      EXPECT_EQ(*got, c.insets) << c.text;
    }
  }
  // An empty string means that the insets are accepted.
  EXPECT_EQ(InsetsProblem({0, 120, 0, 60}, 480, 800), "");
  // Exactly the smallest area allowed: 480 - 360 = 120 wide and 800 - 600 = 200 high. One more
  // pixel on the left leaves 119, which is refused below.
  EXPECT_EQ(InsetsProblem({180, 0, 180, 600}, 480, 800), "");
  EXPECT_EQ(InsetsProblem({0, 700, 0, 0}, 480, 800),
            "the insets leave 480x100 of the 480x800 screen; the safe area must be at least "
            "120x200");
  EXPECT_NE(InsetsProblem({181, 0, 180, 0}, 480, 800), "");
  // Added as 32-bit ints, these two would overflow, and a wrapped sum of -2 would look like an
  // area larger than the screen. They must still be refused.
  EXPECT_NE(InsetsProblem({0, 2147483647, 0, 2147483647}, 480, 800), "");
  // A negative inset is refused although the area it leaves would be large enough.
  EXPECT_NE(InsetsProblem({0, -1, 0, 0}, 480, 800), "");
}

// Takes pixels and returns a rectangle measured from the bottom left: insets 10, 20, 30, 40 on
// 480x800 give x = 10, y = 40, width 480 - 40 = 440 and height 800 - 60 = 740. In the last case
// 200 - 150 - 100 = -50 becomes a height of 0, while y keeps the bottom inset of 100.
TEST(SafeAreaOption, TheSafeAreaOfAScreenStaysInsideIt) {
  EXPECT_EQ(Screen::SafeAreaWithin(1080, 1920, {0, 120, 0, 60}),
            (engine::Rect{0.0f, 60.0f, 1080.0f, 1740.0f}));
  EXPECT_EQ(Screen::SafeAreaWithin(480, 800, {10, 20, 30, 40}),
            (engine::Rect{10.0f, 40.0f, 440.0f, 740.0f}));
  // A window dragged smaller than its insets keeps an empty area, never a negative one.
  EXPECT_EQ(Screen::SafeAreaWithin(120, 200, {0, 150, 0, 100}),
            (engine::Rect{0.0f, 100.0f, 120.0f, 0.0f}));
}

}  // namespace
}  // namespace brisquel
