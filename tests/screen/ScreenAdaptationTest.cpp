/*
 * Checks how the interface adapts to the device: safe-area anchors, orientation changes, the
 * shared reference resolution, the space kept for a banner and a linear mapping helper. Most tests
 * write the static Screen values, run frames through a headless host and then read what the
 * components made of them. Because Screen and the NotchedDevicesSupport statics are shared by the
 * whole process, every test that changes them relies on a fixture or its own last lines to restore
 * them.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screen/NotchedDevicesSupport.h"
#include "screen/PanelMode.h"
#include "screen/UtilityMethods.h"

namespace brisquel {
namespace {

using engine::Screen;

// Starts each test as a mobile portrait device whose safe area fills the screen, so a test only
// has to change the one value it is about.
struct ScreenFixture : ::testing::Test {
  void SetUp() override {
    engine::Time::Reset();
    NotchedDevicesSupport::ResetStatics();
    Screen::width = 1080;
    Screen::height = 1920;
    Screen::dpi = 420.0f;
    Screen::safeArea = {0.0f, 0.0f, 1080.0f, 1920.0f};
    Screen::orientation = engine::ScreenOrientation::Portrait;
    engine::Application::isMobilePlatform = true;
  }
  void TearDown() override {
    engine::Application::isMobilePlatform = false;
    Screen::width = 480;
    Screen::height = 800;
    Screen::dpi = 160.0f;
    Screen::safeArea = {0.0f, 0.0f, 480.0f, 800.0f};
    NotchedDevicesSupport::ResetStatics();
  }
  // The SafeArea child is created before the component is added, so it is there whenever the
  // component looks for it. Without the child, safeAreaTransform stays null.
  NotchedDevicesSupport& AddCanvas(const std::string& name, bool withSafeArea) {
    auto& obj = scene.CreateObject(name);
    obj.AddComponent<engine::Canvas>();
    engine::RectTransform::Of(obj);
    if (withSafeArea) engine::RectTransform::Of(obj.CreateChild("SafeArea"));
    return obj.AddComponent<NotchedDevicesSupport>();
  }
  // The host refers to the scene, so the scene is declared first and destroyed last.
  engine::Scene scene;
  engine::headless::HeadlessHost host{scene};
};

TEST_F(ScreenFixture, SafeAreaAnchorsFollowSizeChangesOnly) {
  auto& a = AddCanvas("a", true);
  auto& bare = AddCanvas("b", false);
  host.RunFrames(1);
  ASSERT_NE(a.safeAreaTransform, nullptr);
  EXPECT_EQ(bare.safeAreaTransform, nullptr);
  EXPECT_EQ(a.safeAreaTransform->anchorMax, (engine::Vec2{1.0f, 1.0f}));

  // A notch: the safe area shrinks at the top.
  Screen::safeArea = {0.0f, 0.0f, 1080.0f, 1800.0f};
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(a.safeAreaTransform->anchorMax.y, 1800.0f / 1920.0f);

  // Turned by 180 degrees: same size, moved; not re-applied.
  Screen::safeArea = {0.0f, 120.0f, 1080.0f, 1800.0f};
  // If the move were applied, anchorMin.y would become 120 / 1920 = 0.0625; it stays 0 because the
  // size is still 1080 by 1800.
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(a.safeAreaTransform->anchorMin.y, 0.0f);
}

TEST_F(ScreenFixture, TheFirstLiveCanvasRunsTheCheck) {
  AddCanvas("a", false);
  AddCanvas("b", false);
  AddCanvas("c", false);
  host.RunFrames(1);
  int changes = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&changes};
  NotchedDevicesSupport::onOrientationChange += Bind<&Counter::On>(&counter);
  // Removing the first canvas hands its role to the next in the list. The frame after it lets the
  // removal take effect before helpers is read.
  scene.Destroy(*scene.Find("a"));
  host.RunFrames(1);
  ASSERT_EQ(NotchedDevicesSupport::helpers.size(), 2u);
  EXPECT_EQ(NotchedDevicesSupport::helpers.front()->gameObject().name, "b");
  Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
  // The second frame shows that the change is reported once and not again on each frame.
  host.RunFrames(2);
  EXPECT_EQ(changes, 1) << "one instance checks, once";
  EXPECT_TRUE(NotchedDevicesSupport::isLandscape);
}

TEST_F(ScreenFixture, ReferenceResolutionReachesEveryCanvas) {
  auto& a = AddCanvas("a", false);
  auto& b = AddCanvas("b", false);
  host.RunFrames(1);
  // Changed behind the setter's back, so that a call which wrote 480 by 800 again would be seen.
  b.canvas->referenceResolution = {100.0f, 100.0f};
  NotchedDevicesSupport::SetAllReferenceResolutions({480.0f, 800.0f});
  EXPECT_EQ(b.canvas->referenceResolution, (engine::Vec2{100.0f, 100.0f})) << "same value: no-op";
  NotchedDevicesSupport::SetAllReferenceResolutions({600.0f, 1000.0f});
  EXPECT_EQ(a.canvas->referenceResolution, (engine::Vec2{600.0f, 1000.0f}));
  EXPECT_EQ(b.canvas->referenceResolution, (engine::Vec2{600.0f, 1000.0f}));
}

// Here s is dpi / 160 rounded, halves going to the even number. The reserve is 90 * s when 720 * s
// is below the height, else 50 * s when 400 * s is below it, else 32 * s. At 560 dpi s is 4: 2880
// is too tall, 1600 fits, so 200.
TEST(PanelModeTest, BannerReserveByDensityAndHeight) {
  struct Case {
    float dpi;
    int height;
    int reserve;
  };
  const Case cases[] = {
      {240.0f, 1920, 180},  // s = 1.5 rounds to 2: 2 * 720 < 1920
      {400.0f, 1920, 180},  // s = 2.5 rounds to the even 2
      {560.0f, 1920, 200},  // s = 3.5 rounds to 4: 1600 < 1920, 2880 >= 1920
      {420.0f, 1920, 150},  // s = 3: 1200 < 1920, 2160 >= 1920
      {160.0f, 300, 32},    // s = 1: 400 >= 300
  };
  for (const auto& c : cases) {
    Screen::dpi = c.dpi;
    Screen::height = c.height;
    EXPECT_EQ(PanelMode::CalculateBannerHeight(), c.reserve) << c.dpi;
  }
  // This test has no fixture, so it restores the two values it changed.
  Screen::dpi = 160.0f;
  Screen::height = 800;
}

TEST_F(ScreenFixture, PanelButtonsSitAboveTheBannerReserve) {
  auto& canvas = AddCanvas("canvas", false);
  auto& panel = canvas.gameObject().CreateChild("panel");
  // The panel stays inactive through the first frame and is switched on only once its canvas has
  // run.
  panel.SetActive(false);
  auto& mode = panel.AddComponent<PanelMode>();
  auto& button = panel.CreateChild("optionsButton");
  engine::RectTransform::Of(button);
  mode.optionsButton = &button;
  host.RunFrames(1);
  panel.SetActive(true);
  EXPECT_FLOAT_EQ(mode.heigtRatio, 2.4f);
  EXPECT_FLOAT_EQ(mode.y, 192.0f);
  float scale = canvas.canvas->scaleFactor();
  // The y of 192 is in screen pixels and the position in canvas units, hence the division. For
  // this screen the table above reserves 150, so the button clears it by 42.
  EXPECT_NEAR(button.Position().y, 192.0f / scale, 1e-3);
}

TEST(UtilityMethodsTest, MapDoesNotClamp) {
  EXPECT_FLOAT_EQ(UtilityMethods::Map(5.0f, 0.0f, 10.0f, 0.0f, 100.0f), 50.0f);
  EXPECT_FLOAT_EQ(UtilityMethods::Map(20.0f, 0.0f, 10.0f, 0.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(UtilityMethods::Map(0.0f, 0.0f, 10.0f, 1.0f, -1.0f), 1.0f);
}

}  // namespace
}  // namespace brisquel
