/*
 * Checks that pressing Space saves one numbered screenshot at triple size, and that a Space typed
 * into a focused input field saves none. Both tests put a stub in place of the global screenshot
 * writer, queue key events on a headless host and run it frame by frame. The screenshot list and
 * the writer are global, so each test resets them at its start and end.
 */
#include <gtest/gtest.h>

#include "devtools/TakeScreenshot.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

namespace brisquel {
namespace {

TEST(TakeScreenshotTest, EachSpacePressSavesTheNextNumberAtTripleSize) {
  engine::Time::Reset();
  engine::Screen::screenshots.clear();
  std::vector<int> sizes;
  // The stub holds a reference to the local `sizes`, so it must be removed before the test
  // returns.
  engine::Screen::screenshotWriter = [&sizes](const std::string&, int superSize) {
    sizes.push_back(superSize);
    return true;
  };
  engine::Application::persistentDataPath = "/data";
  engine::Scene scene;
  scene.CreateObject("shots").AddComponent<TakeScreenshot>();
  engine::headless::HeadlessHost host(scene);
  host.RunFrames(1);
  for (int i = 0; i < 3; ++i) {
    host.input().Queue([](engine::Scene&) { engine::Input::Press(engine::KeyCode::Space); });
    host.RunFrames(2);  // held for a frame: one press, one picture
    host.input().Queue([](engine::Scene&) { engine::Input::Release(engine::KeyCode::Space); });
    host.RunFrames(1);
  }
  // Numbering starts at 0, and the files go into persistentDataPath.
  EXPECT_EQ(engine::Screen::screenshots,
            (std::vector<std::string>{"/data/Screenshot0.png", "/data/Screenshot1.png",
                                      "/data/Screenshot2.png"}));
  EXPECT_EQ(sizes, (std::vector<int>{3, 3, 3}));
  engine::Screen::screenshotWriter = nullptr;
  engine::Application::persistentDataPath.clear();
  engine::Screen::screenshots.clear();
}

TEST(TakeScreenshotTest, ASpaceTypedIntoAFocusedFieldSavesNothing) {
  engine::Time::Reset();
  engine::Screen::screenshots.clear();
  engine::Screen::screenshotWriter = [](const std::string&, int) { return true; };
  engine::Scene scene;
  scene.CreateObject("shots").AddComponent<TakeScreenshot>();
  engine::GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& field = canvas.CreateChild("playerOneName").AddComponent<engine::InputField>();
  engine::headless::HeadlessHost host(scene);
  host.RunFrames(1);
  auto space = [&host] {
    host.input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Space); });
    host.RunFrames(1);
  };
  field.ActivateInputField();
  space();
  EXPECT_TRUE(engine::Screen::screenshots.empty()) << "typing a name";
  field.DeactivateInputField();
  space();
  // With no persistentDataPath set, the name stands alone. Number 0 shows that the Space typed
  // into the field used up no number.
  EXPECT_EQ(engine::Screen::screenshots, (std::vector<std::string>{"Screenshot0.png"}));
  engine::Screen::screenshotWriter = nullptr;
  engine::Screen::screenshots.clear();
}

}  // namespace
}  // namespace brisquel
