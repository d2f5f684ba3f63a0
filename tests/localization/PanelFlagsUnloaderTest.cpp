/*
 * Checks that flag pictures are held only while the picker panel is active. Activating the panel
 * gives each supplied image its sprite, and deactivating it drops them so that the resource cache
 * can let them go. The tests watch both sides: the sprite on each image and whether its path is
 * still loaded. Asset roots are process-wide, so they are set before loading and cleared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/PanelFlagsUnloader.h"

namespace brisquel {
namespace {

// A picker panel as the scene lays it out: 40 flag buttons tagged "Flag" (the last four hidden)
// and a back button, over the generated assets.
struct PanelFlagsUnloaderTest : ::testing::Test {
  PanelFlagsUnloaderTest() {
    engine::Resources::SetRoots({App::AssetRoot()});
    // The panel stays inactive while it is built, so the first activation happens in the test,
    // once the unloader has its images.
    panel.SetActive(false);
    std::vector<engine::Image*> images;
    for (int n = 1; n <= PanelFlagsUnloader::kFlagCount; ++n) {
      engine::GameObject& o = panel.CreateChild("flagBt" + std::to_string(n));
      o.tag = "Flag";
      images.push_back(&o.AddComponent<engine::Image>());
      o.AddComponent<engine::Button>();
      // Buttons 37 to 40, which are slots 36 to 39, are hidden but still handed to the unloader.
      o.SetActive(n <= 36);
    }
    engine::GameObject& back = panel.CreateChild("BackFromPanelFlags");
    backImage = &back.AddComponent<engine::Image>();
    backImage->sprite = engine::Resources::LoadSprite("Sprites/back");
    back.AddComponent<engine::Button>();
    unloader = &panel.AddComponent<PanelFlagsUnloader>(images);
  }
  ~PanelFlagsUnloaderTest() override { engine::Resources::SetRoots({}); }

  engine::Scene scene;
  engine::GameObject& panel = scene.CreateObject("panelFlags");
  engine::Image* backImage = nullptr;
  PanelFlagsUnloader* unloader = nullptr;
};

TEST_F(PanelFlagsUnloaderTest, FlagsAreLoadedWhileShownAndReleasedWhenHidden) {
  ASSERT_TRUE(backImage->sprite) << "no generated assets at " << App::AssetRoot();
  EXPECT_EQ(unloader->FlagsLoaded(), 0);
  // The second round shows that flags released once can be loaded again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    panel.SetActive(true);
    EXPECT_EQ(unloader->FlagsLoaded(), 40);
    for (int slot = 0; slot < PanelFlagsUnloader::kFlagCount; ++slot) {
      engine::Image* image = unloader->flags[static_cast<std::size_t>(slot)];
      ASSERT_TRUE(image->sprite) << "no picture for slot " << slot;
      // The count must exceed the round number, so it has to reach at least 2 in the second round;
      // a redraw in the first round alone is not enough.
      EXPECT_GT(image->redrawCount(), round) << slot;
    }
    struct Slot {
      int slot;
      const char* path;
    };
    // Slots 36 and 39 lie past the languages and show the uk picture, the same one as slot 1. If a
    // hidden button kept it, that path would stay loaded after the panel closes.
    for (Slot s :
         {Slot{0, "Sprites/Flags/us"}, Slot{1, "Sprites/Flags/uk"}, Slot{12, "Sprites/Flags/hi"},
          Slot{18, "Sprites/Flags/jw"}, Slot{34, "Sprites/Flags/ur"}, Slot{35, "Sprites/Flags/vn"},
          Slot{36, "Sprites/Flags/uk"}, Slot{39, "Sprites/Flags/uk"}}) {
      EXPECT_EQ(unloader->flags[static_cast<std::size_t>(s.slot)]->sprite->path, s.path);
    }

    panel.SetActive(false);
    EXPECT_EQ(unloader->FlagsLoaded(), 0) << "the hidden buttons past the languages count too";
    for (int slot = 0; slot < PanelFlagsUnloader::kFlagCount; ++slot) {
      EXPECT_FALSE(engine::Resources::IsLoaded(PanelFlagsUnloader::FlagPath(slot))) << slot;
    }
    ASSERT_TRUE(backImage->sprite) << "only the flags are released";
    EXPECT_TRUE(engine::Resources::IsLoaded("Sprites/back"));
  }
}

// Images the scene did not hand over are not touched; missing slots stay empty.
TEST(PanelFlagsUnloaderSlots, FewerImagesLeaveTheRestEmpty) {
  engine::Resources::SetRoots({App::AssetRoot()});
  {
    // The inner scope destroys the scene before the roots are cleared.
    engine::Scene scene;
    engine::GameObject& panel = scene.CreateObject("panelFlags");
    panel.SetActive(false);
    engine::Image& first = panel.CreateChild("flagBt1").AddComponent<engine::Image>();
    auto& unloader = panel.AddComponent<PanelFlagsUnloader>(std::vector<engine::Image*>{&first});
    panel.SetActive(true);
    EXPECT_EQ(unloader.FlagsLoaded(), 1);
    // The null check turns a missing picture into a failed comparison instead of a crash.
    EXPECT_EQ(first.sprite ? first.sprite->path : "", "Sprites/Flags/us");
    panel.SetActive(false);
    EXPECT_EQ(unloader.FlagsLoaded(), 0);
  }
  engine::Resources::SetRoots({});
}

}  // namespace
}  // namespace brisquel
