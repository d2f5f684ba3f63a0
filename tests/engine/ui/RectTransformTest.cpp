/*
 * Checks how anchors, pivots, offsets and sizes become rectangles on a canvas of 480 by 800 units,
 * and when the result reaches the objects' transforms. Rect() follows the current values even
 * before a layout, while an object's position is settled by ApplyLayout, by a frame, by drawing,
 * or by being shown again. The middle tests change transforms, parents or the screen between those
 * steps, where a stale position would show. The last ones check the canvas scale on which all the
 * units rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "UiFixture.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using uitest::ExpectRect;

struct LayoutCase {
  // The name becomes the end of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  // Anchors are fractions of the parent and the pivot a fraction of the box itself. The size delta
  // is added to the span between the anchors, so it is the whole size when they coincide and a
  // margin when negative on stretched ones.
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expected;
};

// The test library finds this by the type's namespace, so it must stay beside the struct; failures
// then show the case's name instead of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class AnchorLayout : public uitest::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayout, RectAndPivotPositionInCanvasUnits) {
  const LayoutCase& c = GetParam();
  auto& rt = Place(canvasObject, "box", c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
  ExpectRect(rt.Rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  // Once laid out, the object's own transform puts the pivot where the rectangle says.
  canvas->ApplyLayout();
  // The pivot lies its own fraction into the box: for the inset at the top right, 370 + 100 and
  // 730 + 50 give (470, 780).
  Vec2 pivotAt{c.expected.x + c.pivot.x * c.expected.width,
               c.expected.y + c.pivot.y * c.expected.height};
  EXPECT_NEAR(rt.gameObject().Position().x, pivotAt.x, 1e-3f);
  EXPECT_NEAR(rt.gameObject().Position().y, pivotAt.y, 1e-3f);
}

// In the split case the anchors span 120 to 360 and 200 to 600, which gives 240 by 400, shifted by
// 5. In the off-centre case the pivot sits at (240, 400), so the left edge is 240 - 0.25 * 100 =
// 215 and the bottom 400 - 40 = 360.
INSTANTIATE_TEST_SUITE_P(
    Canvas, AnchorLayout,
    ::testing::Values(
        LayoutCase{"Centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {190, 375, 100, 50}},
        LayoutCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        LayoutCase{
            "TopRightInset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {370, 730, 100, 50}},
        LayoutCase{"StretchWithMargins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {10, 20, 460, 760}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 740, 480, 60}},
        LayoutCase{"SplitAnchorsPivotCorner",
                   {0.25f, 0.25f},
                   {0.75f, 0.75f},
                   {0, 0},
                   {5, 5},
                   {0, 0},
                   {125, 205, 240, 400}},
        LayoutCase{"OffCentrePivotMovesRect",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.25f, 1},
                   {0, 0},
                   {100, 40},
                   {215, 360, 100, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

using NestedLayout = uitest::UiFixture;

TEST_F(NestedLayout, ChildAnchorsToItsParentsRectNotTheCanvas) {
  // A panel with margins, a header stretched across its top, a button in the header's right end.
  auto& panel = Place(canvasObject, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-40, -100});
  auto& header = Place(panel.gameObject(), "header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80});
  auto& button =
      Place(header.gameObject(), "button", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {60, 40});
  // The panel is 480 - 40 by 800 - 100, raised by 10. The header hangs from its top edge at 760,
  // and the button's right edge is 5 inside the header's, at 455.
  ExpectRect(panel.Rect(), 20, 60, 440, 700);
  ExpectRect(header.Rect(), 20, 680, 440, 80);
  ExpectRect(button.Rect(), 395, 700, 60, 40);
  host.RunFrames(1);
  EXPECT_NEAR(button.gameObject().Position().x, 455, 1e-3f);
  EXPECT_NEAR(button.gameObject().Position().y, 720, 1e-3f);
}

TEST_F(NestedLayout, TallScreenKeepsTopAnchoredItemsAtTheTop) {
  auto& bar = Place(canvasObject, "bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
  auto& icon = Place(bar.gameObject(), "icon", {0, 0}, {0, 1}, {0, 0.5f}, {8, 0}, {40, 0});
  canvas->SetScreenSize(1080, 2400);  // match width: 2.25 pixels per unit
  ASSERT_NEAR(canvas->scaleFactor(), 2.25f, 1e-5f);
  // The canvas is now about 1066.7 units tall instead of 800, and the bar must rise with it.
  float top = 2400.0f / 2.25f;
  ExpectRect(bar.Rect(), 0, top - 60, 480, 60);
  ExpectRect(icon.Rect(), 8, top - 60, 40, 60);
}

TEST_F(NestedLayout, ParentRotationAndScaleTurnChildrenAroundThePivot) {
  auto& board =
      Place(canvasObject, "board", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto& corner = Place(board.gameObject(), "corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  board.gameObject().localRotation =
      90.0f;  // counter-clockwise: the top-right corner goes top-left
  // The board's corner is (100, 100) from its pivot. Halved that is (50, 50), and a quarter turn
  // makes it (-50, 50), so it lands at (190, 450).
  board.gameObject().localScale = {0.5f, 0.5f};
  auto c = corner.WorldCorners();
  // The corner's own top-right (index 2) is the board's top-right, now at the board's top-left.
  EXPECT_NEAR(c[2].x, 240 - 50, 1e-3f);
  EXPECT_NEAR(c[2].y, 400 + 50, 1e-3f);
  // Rect gives the upright box around the turned corner piece: 50 units at half scale are 25,
  // reaching right and down from (190, 450).
  ExpectRect(corner.Rect(), 190, 425, 25, 25);
  host.RunFrames(1);
  Vec2 p = corner.gameObject().Position();
  EXPECT_NEAR(p.x, 190, 1e-3f);
  EXPECT_NEAR(p.y, 450, 1e-3f);
}

TEST_F(NestedLayout, MovingTheTransformIsTakenOverUnlessAnchoredPositionChanged) {
  auto& box = Place(canvasObject, "box", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  canvas->ApplyLayout();
  box.gameObject().SetPosition({100, 200});
  EXPECT_NEAR(box.Rect().x, 100, 1e-3f);  // geometry follows before any layout
  // The layout sees that the transform was moved and takes the move into the anchored position.
  // With anchors and pivot at the lower left, both hold the same numbers.
  canvas->ApplyLayout();
  EXPECT_EQ(box.anchoredPosition, (Vec2{100, 200}));
  EXPECT_EQ(box.gameObject().Position(), (Vec2{100, 200}));
  // Both changed since the last layout: the anchored position is the designer's intent and wins.
  box.gameObject().localPosition = {1, 1};
  box.anchoredPosition = {50, 60};
  canvas->ApplyLayout();
  EXPECT_EQ(box.gameObject().Position(), (Vec2{50, 60}));
}

TEST_F(NestedLayout, APanelHiddenWhileTheScreenChangedIsDrawnInItsNewPlaceOnceShown) {
  // Drawing lays out only what shows: a panel hidden while the screen changed must still be
  // drawn where the new layout puts it the first time it shows, before any canvas update.
  auto& panel = Place(canvasObject, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& badge = Place(panel.gameObject(), "badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20});
  badge.gameObject().AddComponent<engine::Image>();
  canvas->ApplyLayout();
  ASSERT_EQ(engine::DrawOrder(scene).size(), 1u);
  panel.gameObject().SetActive(false);
  canvas->SetScreenSize(600.0f, 800.0f);
  // Changing the reference as well keeps the scale at 1, so the canvas really becomes 600 units
  // wide; with the old reference of 480 it would only be scaled by 1.25.
  canvas->referenceResolution = {600.0f, 800.0f};
  // This draw sees the new size while the panel is hidden. It must not leave the panel counted as
  // laid out.
  EXPECT_TRUE(engine::DrawOrder(scene).empty());
  panel.gameObject().SetActive(true);
  auto items = engine::DrawOrder(scene);
  ASSERT_EQ(items.size(), 1u);
  // Corner 0 is the lower left one: 600 - 40 across and 800 - 20 up.
  EXPECT_NEAR(items[0].corners[0].x, 560, 1e-3f);
  EXPECT_NEAR(items[0].corners[0].y, 780, 1e-3f);
  ExpectRect(badge.Rect(), 560, 780, 40, 20);
}

TEST_F(NestedLayout, AHiddenObjectFollowsTheCanvasWhenItChangesSize) {
  // A frame lays out what shows; a hidden corner badge, moved through its transform while hidden,
  // must still follow its anchors when the canvas grows, as if laid out every frame.
  auto& badge = Place(canvasObject, "badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  host.RunFrames(1);
  badge.gameObject().SetActive(false);
  badge.gameObject().SetPosition({400, 700});
  // This frame takes in the move while the canvas is still 480 wide, giving an offset of (-80,
  // -100) from the top right. Taken in after the resize, the same move would count as -200 across.
  host.RunFrames(1);
  canvas->SetScreenSize(600.0f, 800.0f);
  canvas->referenceResolution = {600.0f, 800.0f};
  host.RunFrames(1);
  EXPECT_EQ(badge.anchoredPosition, (Vec2{-80, -100}));
  EXPECT_EQ(badge.gameObject().Position(), (Vec2{520, 700}));
}

TEST_F(NestedLayout, APanelShownAgainIsLaidOutInWhatItLiesInNow) {
  // What a hidden panel lies in may change; the components that come alive with it read its
  // controls' positions at once.
  auto& holder = Place(canvasObject, "holder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& panel = Place(holder.gameObject(), "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& button = Place(panel.gameObject(), "button", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  host.RunFrames(1);
  panel.gameObject().SetActive(false);
  // The holder shrinks to 380 about its middle, so its right edge goes from 480 to 430 while the
  // panel inside it is hidden.
  holder.sizeDelta = {-100, 0};
  host.RunFrames(1);
  // No frame runs between showing the panel and reading the button, so showing it must itself
  // bring the positions up to date.
  panel.gameObject().SetActive(true);
  EXPECT_EQ(button.gameObject().Position(), (Vec2{430, 800}));
}

TEST_F(NestedLayout, RectangleAddedToAPlacedObjectKeepsIt) {
  auto& obj = canvasObject.CreateChild("placed");
  obj.localPosition = {300, 500};
  // Adding the rectangle must work out an anchored position from where the object stands, or the
  // first layout would move it. The box then lies around that point, 5 units to each side.
  auto& rt = RectTransform::Of(obj);
  rt.sizeDelta = {10, 10};
  canvas->ApplyLayout();
  EXPECT_EQ(obj.Position(), (Vec2{300, 500}));
  ExpectRect(rt.Rect(), 295, 495, 10, 10);
}

struct ScaleCase {
  float width, height, match, expected;
};

TEST(CanvasScale, MatchesWidthHeightOrTheirLogBlend) {
  engine::Scene scene;
  auto& canvas = scene.CreateObject("c").AddComponent<engine::Canvas>();
  // A match of 0 follows the width and 1 the height. At 0.5, width ratio 2 and height ratio 1
  // blend through their logarithms to the root of 2, not to 1.5. Equal ratios give the same scale
  // at any match, and an empty screen falls back to 1.
  for (ScaleCase c : {ScaleCase{480, 800, 0, 1}, ScaleCase{1080, 1920, 0, 2.25f},
                      ScaleCase{1080, 1920, 1, 2.4f}, ScaleCase{960, 800, 0.5f, std::sqrt(2.0f)},
                      ScaleCase{240, 400, 0.3f, 0.5f}, ScaleCase{0, 0, 0, 1}}) {
    canvas.matchWidthOrHeight = c.match;
    canvas.SetScreenSize(c.width, c.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height;
  }
  canvas.SetScreenSize(1080, 1920);
  canvas.matchWidthOrHeight = 0;
  // The scale is 2.25 again, so 90 pixels below become 40 units.
  EXPECT_NEAR(canvas.size().y, 1920 / 2.25f, 1e-3f);
  // A safe area in pixels becomes canvas units.
  ExpectRect(canvas.ScreenToCanvas(Rect{0, 90, 1080, 1740}), 0, 40, 480, 1740 / 2.25f);
}

TEST(CanvasScale, FollowsTheDeviceScreenUnlessOverridden) {
  // The screen size is shared by the whole program, so it is saved here and put back at the end.
  // The checks between do not leave the test when they fail, so the restore is still reached.
  int w = engine::Screen::width, h = engine::Screen::height;
  engine::Scene scene;
  auto& canvas = scene.CreateObject("c").AddComponent<engine::Canvas>();
  engine::Screen::width = 960;
  engine::Screen::height = 1600;
  EXPECT_NEAR(canvas.scaleFactor(), 2.0f, 1e-6f);
  canvas.SetScreenSize(480, 800);
  EXPECT_NEAR(canvas.scaleFactor(), 1.0f, 1e-6f);
  // Dropping the override brings back the device's 960 pixels, which at scale 2 are 480 units.
  canvas.UseDeviceScreenSize();
  EXPECT_NEAR(canvas.size().x, 480.0f, 1e-4f);
  engine::Screen::width = w;
  engine::Screen::height = h;
}

}  // namespace
