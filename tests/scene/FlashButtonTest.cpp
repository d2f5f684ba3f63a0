#include <gtest/gtest.h>

#include "app/UIManager.h"
#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// The flash-speed button as the scene wires it: a tap plays the lightning over the button, hides
// the button and then asks for the flash-speed video.
TEST(FlashButtonTest, ATapPlaysTheBoltThenAsksForTheFlashVideo) {
  testsupport::TempDir dir;
  App app({dir.path, 1, "en_US"});
  app.Launch();
  engine::Scene& scene = app.GetScene();
  ASSERT_EQ(engine::UiInput::Click(*scene.Find("Play")), engine::UiResult::Done);
  app.RunFrames(1);
  ASSERT_EQ(engine::UiInput::Click(*scene.Find("playButton")), engine::UiResult::Done);
  app.RunFrames(1);
  engine::GameObject* button = scene.Find("buttonFlashVideo");
  engine::GameObject* bolt = scene.Find("panelGame/flashSprite");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(bolt, nullptr);
  // No video provider is wired yet, so the button is offered by hand here.
  button->SetActive(true);
  AdsManager::awardType = 0;
  ASSERT_EQ(engine::UiInput::Click(*button), engine::UiResult::Done);
  EXPECT_FALSE(button->activeInHierarchy());
  EXPECT_TRUE(bolt->activeInHierarchy());
  auto* image = bolt->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->sprite) << "a lightning frame shows";
  const auto& events = RemoteServicesManager::LoggedEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "SPEED_VIDEO_AD_CLICKED"), 1);
  app.Advance(0.5);
  EXPECT_EQ(AdsManager::awardType, 0) << "the video waits for the nine frames";
  app.Advance(0.3);
  EXPECT_FALSE(bolt->activeInHierarchy());
  EXPECT_EQ(AdsManager::awardType, 4);
}

}  // namespace
}  // namespace brisquel
