/*
 * Taps points on a canvas, or clicks objects directly, and checks who receives the click and what
 * is reported otherwise. The topmost graphic under the point decides: the button it belongs to
 * takes the click, a locked button refuses it, and a graphic without a button blocks it, so
 * nothing beneath is tried. The tests change what counts as topmost or hittable, through draw
 * order, canvas order, groups, masks and turned boxes, and read the outcome from the result and
 * from the list of clicked names. The last tests cover the list of drawn graphics and a tap queued
 * for the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::UiInput;
using engine::UiResult;
using engine::Vec2;

// Buttons that write their name into a shared list when clicked.
struct HitFixture : uitest::UiFixture {
  // The image is what a tap can hit; a button without an enabled graphic is passed over. The
  // position is the lower left corner, measured from the parent's.
  Button& MakeButton(GameObject& parent, const std::string& name, float x, float y, float w,
                     float h) {
    GameObject& o = Box(parent, name, x, y, w, h);
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<Button>();
    // The name is copied into the listener, so it outlives the argument; the fixture is held by
    // pointer and must outlive the button.
    b.onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
};

TEST_F(HitFixture, TopmostOfOverlappingButtonsTakesTheTap) {
  Button& a = MakeButton(canvasObject, "a", 100, 100, 100, 100);
  Button& b = MakeButton(canvasObject, "b", 150, 150, 100, 100);
  // The first button spans 100 to 200 both ways and the second 150 to 250, so 175 lies in both.
  auto r = UiInput::Tap(scene, {175, 175});
  EXPECT_EQ(r.result, UiResult::Done);
  EXPECT_EQ(r.target, &b);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));  // the later sibling is on top
  // The draw order outranks the place among siblings, so the earlier sibling now comes out on top.
  a.gameObject().drawOrder = 1;
  UiInput::Tap(scene, {175, 175});
  UiInput::Tap(scene, {120, 120});  // only a is there
  UiInput::Tap(scene, {240, 240});  // only b is there
  EXPECT_EQ(clicks, (std::vector<std::string>{"b", "a", "a", "b"}));
  EXPECT_EQ(UiInput::Tap(scene, {10, 10}).result, UiResult::Missed);
}

TEST_F(HitFixture, InactiveOrDisabledCoverLetsTheTapThrough) {
  MakeButton(canvasObject, "under", 100, 100, 100, 100);
  GameObject& panel = Box(canvasObject, "panel", 0, 0, 480, 800);
  MakeButton(panel, "over", 100, 100, 100, 100);
  panel.SetActive(false);
  UiInput::Tap(scene, {150, 150});
  panel.SetActive(true);
  // Only the image is switched off. The button stays enabled and interactable, but has nothing
  // left to hit.
  panel.Find("over")->GetComponent<engine::Image>()->SetEnabled(false);
  UiInput::Tap(scene, {150, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under", "under"}));
}

TEST_F(HitFixture, NonInteractableButtonAndPlainImagesSwallowTheTap) {
  MakeButton(canvasObject, "under", 100, 100, 100, 100);
  Button& over = MakeButton(canvasObject, "over", 100, 100, 100, 100);
  over.interactable = false;
  auto r = UiInput::Tap(scene, {150, 150});
  // A locked button still stops the tap and is named as the target, so the button beneath gets
  // nothing.
  EXPECT_EQ(r.result, UiResult::NotInteractable);
  EXPECT_EQ(r.target, &over);
  over.gameObject().SetActive(false);
  auto& cover = Box(canvasObject, "cover", 0, 0, 480, 800).AddComponent<engine::Image>();
  cover.color.a = 0.0f;  // invisible, yet it blocks as players' toolkits do
  r = UiInput::Tap(scene, {150, 150});
  EXPECT_EQ(r.result, UiResult::Blocked);
  EXPECT_EQ(r.hit, &cover.gameObject());
  cover.raycastTarget = false;
  EXPECT_EQ(UiInput::Tap(scene, {150, 150}).result, UiResult::Done);
  EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
}

TEST_F(HitFixture, TapOnALabelReachesTheButtonItSitsIn) {
  Button& b = MakeButton(canvasObject, "b", 100, 100, 200, 60);
  GameObject& label = Box(b.gameObject(), "label", 10, 10, 100, 40);
  label.AddComponent<engine::Text>().text = "Play";
  // The label covers 110 to 210 across and 110 to 150 up, so the point is on the text. The hit is
  // the graphic that was struck, the target the button found above it.
  auto r = UiInput::Tap(scene, {150, 130});
  EXPECT_EQ(r.hit, &label);
  EXPECT_EQ(r.target, &b);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(HitFixture, CanvasGroupLocksOrLetsTapsPassThroughItsBranch) {
  MakeButton(canvasObject, "under", 100, 100, 100, 100);
  GameObject& panel = Box(canvasObject, "panel", 0, 0, 480, 800);
  Button& inner = MakeButton(panel, "inner", 100, 100, 100, 100);
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  // A group that is not interactable locks the buttons below it but still catches taps, so "under"
  // stays out of reach.
  group.interactable = false;
  EXPECT_EQ(UiInput::Tap(scene, {150, 150}).result, UiResult::NotInteractable);
  EXPECT_FALSE(inner.IsInteractable());
  EXPECT_EQ(UiInput::Click(inner.gameObject()), UiResult::NotInteractable);
  group.interactable = true;
  group.blocksRaycasts = false;
  UiInput::Tap(scene, {150, 150});
  // The group still says that it does not block, but a disabled group has no effect, so the inner
  // button takes the tap again.
  group.SetEnabled(false);
  UiInput::Tap(scene, {150, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under", "inner"}));
}

TEST_F(HitFixture, HigherSortingOrderCanvasIsOnTop) {
  GameObject& popupCanvas = scene.CreateObject("popup");
  popupCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  MakeButton(popupCanvas, "popupButton", 100, 100, 100, 100);
  // The main canvas comes first in the scene but draws below; raising it flips the order.
  MakeButton(canvasObject, "mainButton", 100, 100, 100, 100);
  UiInput::Tap(scene, {150, 150});
  canvas->sortingOrder = 10;
  UiInput::Tap(scene, {150, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"popupButton", "mainButton"}));
}

TEST_F(HitFixture, RotatedAndScaledButtonIsHitWhereItIsDrawn) {
  // A 200 x 20 bar centred at (240, 400), stood upright by a quarter turn.
  Button& bar = MakeButton(canvasObject, "bar", 140, 390, 200, 20);
  auto& rt = *bar.GetComponent<engine::RectTransform>();
  // The pivot and the position change together: the bar keeps its place, and turns and shrinks
  // about its middle.
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {240, 400};
  bar.gameObject().localRotation = 90.0f;
  EXPECT_EQ(UiInput::Tap(scene, {320, 400}).result, UiResult::Missed);  // on the unturned bar
  // Turned upright, the bar spans 230 to 250 across and 300 to 500 up. Halving its length leaves
  // 350 to 450, so 490 then misses and 445 still hits.
  EXPECT_EQ(UiInput::Tap(scene, {240, 490}).result, UiResult::Done);
  bar.gameObject().localScale = {0.5f, 1.0f};  // along its own length, now vertical
  EXPECT_EQ(UiInput::Tap(scene, {240, 490}).result, UiResult::Missed);
  EXPECT_EQ(UiInput::Tap(scene, {240, 445}).result, UiResult::Done);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(HitFixture, MaskedRowsOutsideTheViewportAreNotTapped) {
  MakeButton(canvasObject, "behind", 0, 0, 480, 800);
  GameObject& viewport = Box(canvasObject, "viewport", 0, 300, 480, 200);
  viewport.AddComponent<engine::RectMask>();
  MakeButton(viewport, "row1", 0, 250, 480, 100);  // scrolled above the viewport
  MakeButton(viewport, "row2", 0, 150, 480, 100);  // its lower half shows
  // The viewport spans 300 to 500 up, row1 550 to 650 and row2 450 to 550. The first two taps land
  // on rows above the mask's edge and fall through to the button behind; only 480 is on a visible
  // part of row2.
  UiInput::Tap(scene, {240, 600});
  UiInput::Tap(scene, {240, 520});
  UiInput::Tap(scene, {240, 480});
  EXPECT_EQ(clicks, (std::vector<std::string>{"behind", "behind", "row2"}));
}

TEST_F(HitFixture, ClickAndTapOnReportWhyNothingHappened) {
  GameObject& panel = Box(canvasObject, "panel", 0, 0, 480, 800);
  Button& b = MakeButton(panel, "b", 100, 100, 100, 100);
  GameObject& plain = Box(canvasObject, "plain", 300, 300, 50, 50);
  EXPECT_EQ(UiInput::Click(plain), UiResult::NotSelectable);
  EXPECT_EQ(UiInput::Click(b.gameObject()), UiResult::Done);
  b.interactable = false;
  EXPECT_EQ(UiInput::Click(b.gameObject()), UiResult::NotInteractable);
  b.interactable = true;
  panel.SetActive(false);
  // The button itself is still switched on; its hidden parent is enough to make it inactive.
  EXPECT_EQ(UiInput::Click(b.gameObject()), UiResult::Inactive);
  EXPECT_STREQ(UiInput::Describe(UiResult::Inactive), "inactive");
  panel.SetActive(true);
  auto& cover = Box(canvasObject, "cover", 50, 50, 200, 200);
  cover.AddComponent<engine::Image>();
  // TapOn goes through the hit test, so the cover, spanning 50 to 250, is struck before the
  // button.
  auto r = UiInput::TapOn(b.gameObject());
  EXPECT_EQ(r.result, UiResult::Blocked);
  EXPECT_EQ(r.hit, &cover);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(HitFixture, DrawOrderListsGraphicsBackToFrontWithGroupAlphaAndDisabledTint) {
  GameObject& panel = Box(canvasObject, "panel", 0, 0, 480, 800);
  panel.AddComponent<engine::Image>();
  panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  Button& late = MakeButton(panel, "late", 0, 0, 10, 10);
  Button& early = MakeButton(panel, "early", 0, 0, 10, 10);
  // A negative draw order moves this button behind its earlier sibling but not behind the parent's
  // own image, which is still drawn first.
  early.gameObject().drawOrder = -1;
  late.interactable = false;
  GameObject& hidden = Box(panel, "hidden", 0, 0, 10, 10);
  hidden.AddComponent<engine::Image>();
  hidden.SetActive(false);
  auto items = engine::DrawOrder(scene);
  std::vector<std::string> names;
  for (auto& i : items) names.push_back(i.graphic->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"panel", "early", "late"}));
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(items[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(items[2].color.r, late.disabledColor.r);
  // The group's alpha multiplies the tint of the disabled button; its red, checked above, is left
  // alone by the group.
  EXPECT_FLOAT_EQ(items[2].color.a, late.disabledColor.a * 0.5f);
  EXPECT_EQ(items[2].canvas, canvas);
}

TEST_F(HitFixture, TapQueuedOnTheHostLandsOnTheCurrentLayout) {
  Button& b = MakeButton(canvasObject, "b", 0, 0, 100, 100);
  auto& rt = *b.GetComponent<engine::RectTransform>();
  rt.anchoredPosition = {300, 300};  // moved after the last layout
  UiResult seen = UiResult::Missed;
  // The queued tap runs inside the next frame, after the layout has moved the button to 300 to
  // 400; at its old place, 0 to 100, it would miss. It writes to a local by reference, so that
  // frame must run before the test returns.
  host.input().Queue([&](engine::Scene& s) { seen = UiInput::Tap(s, {350, 350}).result; });
  host.RunFrames(1);
  EXPECT_EQ(seen, UiResult::Done);
  EXPECT_EQ(b.gameObject().Position(), (Vec2{300, 300}));
}

}  // namespace
