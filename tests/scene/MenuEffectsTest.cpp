/*
 * Drives a launched app through simulated time to check four small effects: the shop icon's cycle,
 * the mascot's eyes, the scroll position of the rules and a pin's finish flash. The fixture builds
 * a new app on its own directory for each test, so what can carry over is static engine state. The
 * tests look up objects by name, act on them where needed, advance the clock and then read the
 * sprite, position or alpha that resulted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/effects/Accelerometer.h"
#include "board/effects/EffectSprites.h"
#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"
#include "rules/Pin.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// The small effects as the scene places them on the menu, the rules panel and the pins.
struct MenuEffectsTest : ::testing::Test {
  MenuEffectsTest() {
    app.Launch();
    engine::Input::acceleration = {0.0f, -1.0f};
  }
  // The acceleration is static and outlives the fixture, so a tilt set by one test would otherwise
  // reach the next.
  ~MenuEffectsTest() override {
    engine::Input::acceleration = {0.0f, -1.0f};
    app.Kill();
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = app.GetScene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Tap(const std::string& name) {
    ASSERT_EQ(engine::UiInput::Click(Find(name)), engine::UiResult::Done) << name;
    app.RunFrames(1);
  }

  // Declared before the app, so the directory is built first and destroyed last, after the app
  // that was given its path.
  testsupport::TempDir dir;
  App app{{dir.path, 1, "en_US"}};
};

TEST_F(MenuEffectsTest, TheShopButtonCyclesThroughItsIconsEveryThreeSeconds) {
  auto* icon = Find("panelMain/mainButtonsHolder/Equipment/icon").GetComponent<engine::Image>();
  ASSERT_NE(icon, nullptr);
  auto icons = CyclingIcons();
  EXPECT_EQ(icon->sprite, icons[0]);
  app.Advance(2.9);
  EXPECT_EQ(icon->sprite, icons[0]);
  app.Advance(0.2);
  EXPECT_EQ(icon->sprite, icons[1]);
  // At 3.1 s one change has happened; 21 s more brings 24.1 s and the eighth change, which wraps
  // from index 7 to 0.
  app.Advance(3.0 * 7);
  EXPECT_EQ(icon->sprite, icons[0]) << "after the eighth icon comes the first again";
}

TEST_F(MenuEffectsTest, TheMascotsEyesRestUntilTheDeviceTilts) {
  engine::GameObject& left = Find("mascot/leftEye");
  engine::GameObject& right = Find("mascot/rightEye");
  auto* tilt = left.GetComponent<Accelerometer>();
  ASSERT_NE(tilt, nullptr);
  app.RunFrames(2);
  EXPECT_FALSE(tilt->NeedsFrames()) << "a desktop menu must not keep the frames running";
  // The resting places are kept so that the checks below compare shifts, not absolute positions.
  float leftAt = engine::RectTransform::Of(left).anchoredPosition.x;
  float rightAt = engine::RectTransform::Of(right).anchoredPosition.x;

  engine::Input::acceleration = {0.6f, -1.0f};
  app.Advance(3.0);
  float leftMoved = engine::RectTransform::Of(left).anchoredPosition.x - leftAt;
  float rightMoved = engine::RectTransform::Of(right).anchoredPosition.x - rightAt;
  EXPECT_GT(std::abs(leftMoved), 1.0f) << "the pupils look the way the device leans";
  // Only the left eye's angles are held within their limits; the right one follows unheld.
  EXPECT_NEAR(leftMoved, rightMoved, 0.2f) << "both eyes look the same way";
}

TEST_F(MenuEffectsTest, TheRulesOpenAtTheirStartEveryTime) {
  Tap("Info");
  engine::GameObject& panel = Find("panelInfo");
  EXPECT_TRUE(panel.activeInHierarchy());
  EXPECT_FALSE(Find("panelMain").activeInHierarchy());
  auto* list = Find("rulesScroll").GetComponent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->content, nullptr);
  // The list has to move well away from its start here, or the check for 0 after reopening would
  // prove nothing.
  list->ScrollBy({0.0f, 300.0f});
  EXPECT_GT(list->content->anchoredPosition.y, 100.0f) << "the rules are longer than the list";

  Tap("BackFromInfo");
  EXPECT_TRUE(Find("panelMain").activeInHierarchy());
  Tap("Info");
  EXPECT_EQ(list->content->anchoredPosition.y, 0.0f);

  // The back key leaves the rules as the back button does.
  app.Host().input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
  app.RunFrames(2);
  EXPECT_FALSE(panel.activeInHierarchy());
  EXPECT_TRUE(Find("panelMain").activeInHierarchy());
}

TEST_F(MenuEffectsTest, APinsFinishEffectFlashesAndClosesItself) {
  Tap("Play");
  Tap("playButton");
  auto* pin = Find("pins/pin1_1").GetComponent<Pin>();
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(pin->effect, nullptr);
  pin->ShowEffect();
  app.RunFrames(1);
  EXPECT_TRUE(pin->effect->activeInHierarchy());
  auto* image = pin->effect->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  app.Advance(0.08);
  EXPECT_GT(image->color.a, 0.5f) << "the flash is bright at first";
  app.Advance(0.5);
  // activeSelf reads the effect's own switch, so an inactive parent could not pass for the effect
  // hiding itself.
  EXPECT_FALSE(pin->effect->activeSelf()) << "the flash hides itself when it has faded";
}

}  // namespace
}  // namespace brisquel
