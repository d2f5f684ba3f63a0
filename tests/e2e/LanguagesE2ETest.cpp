// Every panel in all 36 languages, drawn at the phone's 480 x 800 by the window's own renderer
// (SDL's software renderer, the real fonts): no text comes out wider than its box.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "localization/FlagsValues.h"
#include "localization/Localization.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// Filtering and rounding of the block's edges.
constexpr float kSlackPixels = 1.5f;

struct LanguagesE2ETest : ::testing::Test {
  LanguagesE2ETest() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(TTF_Init(), 0);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    target = SDL_CreateSoftwareRenderer(surface);
    app.Launch();
    renderer = std::make_unique<engine::sdl::SdlRenderer>(
        target, App::AssetRoot() / "Localization/Fonts/NotoSans-Regular.ttf",
        "Localization/Fonts/default");
  }
  ~LanguagesE2ETest() override {
    renderer.reset();
    app.Kill();
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
  }

  /// The texts drawn now that run past their box's width, one line each.
  std::vector<std::string> Overflowing() {
    renderer->Draw(app.GetScene(), kWidth, kHeight);
    std::vector<std::string> out;
    for (const auto& fit : renderer->drawnTexts()) {
      // A text field shows the end of what is typed: it scrolls rather than fits.
      if (engine::InputField::Showing(*fit.text)) continue;
      if (static_cast<float>(fit.width) <= fit.boxWidth + kSlackPixels) continue;
      std::ostringstream line;
      line << fit.text->gameObject().Path() << " \"" << fit.text->text << "\" " << fit.width
           << " px in " << fit.boxWidth;
      out.push_back(line.str());
    }
    return out;
  }

  testsupport::TempDir dir;
  App app{{dir.path, 1, "en_US"}};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* target = nullptr;
  std::unique_ptr<engine::sdl::SdlRenderer> renderer;
};

TEST_F(LanguagesE2ETest, ATextThatRunsPastItsBoxIsFound) {
  ASSERT_NE(target, nullptr) << SDL_GetError();
  engine::GameObject* title = app.GetScene().Find("optionsText");
  ASSERT_NE(title, nullptr);
  auto* text = title->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  text->text = "A title far too long for the top of the options panel";
  text->bestFit = false;
  text->wrap = false;
  app.GetScene().Find("panelOptions")->SetActive(true);
  app.RunFrames(1);
  std::vector<std::string> found = Overflowing();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("optionsText"), std::string::npos) << found[0];
}

TEST_F(LanguagesE2ETest, NoTextOfAnyPanelIsWiderThanItsBoxInAnyLanguage) {
  ASSERT_NE(target, nullptr) << SDL_GetError();
  engine::GameObject* canvas = app.GetScene().Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* localization = canvas->GetComponent<Localization>();
  ASSERT_NE(localization, nullptr);
  std::vector<engine::GameObject*> panels;
  for (const auto& child : canvas->children()) {
    if (child->name.rfind("panel", 0) == 0) panels.push_back(child.get());
  }
  ASSERT_GE(panels.size(), 10u);

  int drawnTexts = 0;
  for (int language = 0; language < FlagsValues::kLanguageCount; ++language) {
    SCOPED_TRACE(FlagsValues::SelectedLanguageToCountryCode(language));
    localization->UpdateUI(language);
    app.RunFrames(1);
    for (engine::GameObject* panel : panels) {
      bool wasActive = panel->activeSelf();
      panel->SetActive(true);
      app.RunFrames(1);
      for (const std::string& line : Overflowing()) ADD_FAILURE() << panel->name << ": " << line;
      drawnTexts += static_cast<int>(renderer->drawnTexts().size());
      panel->SetActive(wasActive);
      app.RunFrames(1);
    }
  }
  // The check saw the panels' texts, not an empty screen.
  EXPECT_GT(drawnTexts, 36 * 100);
}

}  // namespace
}  // namespace brisquel
