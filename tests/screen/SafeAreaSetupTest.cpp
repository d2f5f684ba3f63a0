// How the scene fits a canvas of hand-made pages to the safe area: an opaque page colours the
// strips, a page that dims the screen under it dims the strips too.

#include <gtest/gtest.h>

#include "app/UIManager.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/SafeAreaSetup.h"
#include "scene/SceneKit.h"
#include "screen/NotchColorChanger.h"
#include "screen/NotchedDevicesSupport.h"
#include "screen/SafeAreaPanel.h"

namespace brisquel {
namespace {

using engine::Screen;

// Each test gets a 1080 by 1920 screen with a cut-in safe area, and the destructor puts the Screen
// values back because they are static and outlive the fixture. Members are initialised before the
// constructor body runs, so the canvas already exists when the screen is resized; SetUpSafeArea is
// left to the test body, which runs after that.
struct SafeAreaSetupTest : ::testing::Test {
  SafeAreaSetupTest() {
    engine::Time::Reset();
    NotchedDevicesSupport::ResetStatics();
    Screen::width = 1080;
    Screen::height = 1920;
    Screen::safeArea = Screen::SafeAreaWithin(1080, 1920, {0, 120, 0, 60});
  }
  ~SafeAreaSetupTest() override {
    Screen::width = 480;
    Screen::height = 800;
    Screen::safeArea = {0.0f, 0.0f, 480.0f, 800.0f};
    NotchedDevicesSupport::ResetStatics();
  }
  engine::GameObject& Page(const char* name, engine::Color colour) {
    engine::GameObject& p = canvas.CreateChild(name);
    scenekit::Stretch(p);
    scenekit::AddImage(p, "", colour);
    return p;
  }
  engine::Scene scene;
  // Must stay declared after scene, which the lambda uses. The load begun here is left open, so a
  // test can add its pages before it calls EndLoad.
  engine::GameObject& canvas = [this]() -> engine::GameObject& {
    scene.BeginLoad();
    auto& o = scene.CreateObject("Canvas");
    o.AddComponent<engine::Canvas>();
    return o;
  }();
  UIManager ui;
};

TEST_F(SafeAreaSetupTest, APageThatDimsTheScreenDimsTheStripsAndAScreenColoursThem) {
  engine::GameObject& screen = Page("panelOptions", {0.1f, 0.1f, 0.2f, 1.0f});
  // An alpha of 0.6 lets the screen under the dialog show through, while the options page has
  // alpha 1.0 and hides what lies below it.
  const engine::Color dim{0.0f, 0.0f, 0.0f, 0.6f};
  engine::GameObject& dialog = Page("panelLeave", dim);
  ui.panelOptions = &screen;
  ui.panelLeave = &dialog;
  SetUpSafeArea(canvas, ui);
  scene.EndLoad();
  engine::headless::HeadlessHost host{scene};
  host.RunFrames(1);

  EXPECT_NE(screen.GetComponent<NotchColorChanger>(), nullptr);
  EXPECT_EQ(dialog.GetComponent<NotchColorChanger>(), nullptr)
      << "a dialog leaves the strips to the screen under it";
  EXPECT_NE(dialog.GetComponent<SafeAreaPanel>(), nullptr);

  auto* c = canvas.GetComponent<engine::Canvas>();
  engine::Vec2 size = c->size();
  engine::Rect safe = engine::RectTransform::Of(*canvas.Find("SafeArea")).Rect();
  // Without a real strip at both ends the edge checks below could pass on a full-screen safe area
  // and prove nothing.
  ASSERT_GT(safe.y, 1.0f);
  ASSERT_LT(safe.y + safe.height, size.y - 1.0f);
  engine::Rect page = engine::RectTransform::Of(dialog).Rect();
  EXPECT_NEAR(page.y, safe.y, 0.01f);
  // The shade goes on over both strips, to the screen's edges and beyond.
  for (const char* name : {"dimAbove", "dimBelow"}) {
    engine::GameObject* piece = dialog.Find(name);
    ASSERT_NE(piece, nullptr) << name;
    EXPECT_EQ(piece->GetComponent<engine::Image>()->color, dim) << name;
    EXPECT_FALSE(piece->GetComponent<engine::Image>()->raycastTarget) << name;
    engine::Rect r = engine::RectTransform::Of(*piece).Rect();
    EXPECT_LE(r.x, 0.0f) << name;
    EXPECT_GE(r.x + r.width, size.x) << name;
  }
  engine::Rect above = engine::RectTransform::Of(*dialog.Find("dimAbove")).Rect();
  // y grows upwards: the upper shade starts where the safe area ends, and the lower one ends where
  // it starts. An overlap would dim twice, a gap not at all.
  EXPECT_NEAR(above.y, safe.y + safe.height, 0.01f);
  EXPECT_GE(above.y + above.height, size.y);
  engine::Rect below = engine::RectTransform::Of(*dialog.Find("dimBelow")).Rect();
  EXPECT_NEAR(below.y + below.height, safe.y, 0.01f);
  EXPECT_LE(below.y, 0.0f);
  // An opaque screen covers nothing outside the safe area itself.
  EXPECT_EQ(screen.Find("dimAbove"), nullptr);
}

}  // namespace
}  // namespace brisquel
