#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/EventManager.h"
#include "board/TableRotate.h"
#include "board/effects/FlashBoard.h"
#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "rules/PlayersManager.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

engine::Vec2 Centre(engine::GameObject& o) {
  engine::Vec2 sum{};
  for (engine::Vec2 c : engine::RectTransform::Of(o).WorldCorners()) sum = sum + c;
  return sum * 0.25f;
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

float Normalized(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

// The lightning as the scene places it: a CPU seat's quarter of the board must lie over that
// seat's own yard whichever way the board has been turned, and a person's seat shows none.
TEST(LightningTest, TheBoltLiesOverTheCpuSeatsYardAtEveryTableStep) {
  testsupport::TempDir dir;
  App app({dir.path, 1, "en_US"});
  app.Launch();
  engine::Scene& scene = app.GetScene();
  // Seats 1 and 3 play on a first launch; a robot avatar makes seat 3 a CPU seat.
  engine::Prefs::SetInt("Player3", 19);
  ASSERT_EQ(engine::UiInput::Click(*scene.Find("Play")), engine::UiResult::Done);
  app.RunFrames(1);
  ASSERT_EQ(engine::UiInput::Click(*scene.Find("playButton")), engine::UiResult::Done);
  app.Advance(1.0);

  // Where each seat's yard is on the screen: the middle of its four pins, all still at home.
  auto yard = [&](int seat) {
    engine::Vec2 sum{};
    for (int k = 1; k <= 4; ++k) {
      engine::GameObject* pin =
          scene.Find("pins/pin" + std::to_string(seat) + "_" + std::to_string(k));
      EXPECT_NE(pin, nullptr);
      if (pin) sum = sum + Centre(*pin);
    }
    return sum * 0.25f;
  };
  auto lightning = [&](int seat) -> engine::GameObject& {
    std::string n = std::to_string(seat);
    engine::GameObject* o = scene.Find("seats/player" + n + "/player" + n + "Flash");
    EXPECT_NE(o, nullptr) << seat;
    return *o;
  };

  engine::GameObject* board = scene.Find("panelGame/board");
  ASSERT_NE(board, nullptr);
  float lastAngle = -1.0f;
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("table step " + std::to_string(step));
    if (step > 0) {
      ASSERT_EQ(engine::UiInput::Click(*scene.Find("rotateTable")), engine::UiResult::Done);
      app.Advance(1.0);
    }
    ASSERT_EQ(TableRotate::step, step);
    PlayersManager::FLASH_SPEED_ON = true;
    EventManager::TriggerFlashSpeedOn();
    app.Advance(1.0);
    auto& cpu = lightning(3);
    auto* bolt = cpu.GetComponent<engine::Image>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->sprite, cpu.GetComponent<FlashBoard>()->flash);
    EXPECT_FLOAT_EQ(bolt->color.a, 1.0f);
    // Turned with the board, a quarter turn a step.
    EXPECT_NEAR(Normalized(cpu.localRotation), Normalized(board->localRotation), 0.01f);
    EXPECT_NEAR(std::fmod(Normalized(cpu.localRotation), 90.0f), 0.0f, 0.01f);
    EXPECT_NE(Normalized(cpu.localRotation), lastAngle);
    lastAngle = Normalized(cpu.localRotation);
    engine::Vec2 quarter = Centre(cpu);
    for (int other : {1, 2, 4}) {
      EXPECT_LT(Distance(quarter, yard(3)), Distance(quarter, yard(other)))
          << "seat 3's lightning is nearer seat " << other << "'s yard";
    }

    auto* person = lightning(1).GetComponent<engine::Image>();
    EXPECT_FALSE(person->sprite && person->color.a > 0.0f) << "a person's side shows no lightning";

    PlayersManager::FLASH_SPEED_ON = false;
    EventManager::TriggerFlashSpeedOff();
    app.Advance(1.0);
    EXPECT_FALSE(bolt->sprite && bolt->color.a > 0.0f) << "the lightning clears when it ends";
  }
}

}  // namespace
}  // namespace brisquel
