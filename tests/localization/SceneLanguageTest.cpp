/*
 * Launches the whole headless game in a temporary folder and checks how a language gets selected,
 * first from the device locale and then by a click on a flag button. Both routes are judged by
 * their traces: the static selected language, the stored preference and the logged service event.
 * The state is static, so each launch is paired with a Kill before the next one starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "cli/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "localization/Localization.h"
#include "services/RemoteServicesManager.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// True if the event occurs anywhere in the list; neither its position nor the number of repeats
// matters.
bool Logged(const std::string& event) {
  const auto& events = RemoteServicesManager::LoggedEvents();
  return std::find(events.begin(), events.end(), event) != events.end();
}

// The first launch on a device language applies that language as the interface starts.
TEST(SceneLanguageTest, TheFirstLaunchAppliesTheDeviceLanguage) {
  struct Case {
    const char* locale;
    int language;
    const char* code;
  };
  const Case cases[] = {
      {"en_US", 0, "us"}, {"de_DE", 6, "de"}, {"be_BY", 28, "ru"}, {"ar_SA", 29, "sa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    testsupport::TempDir dir;
    engine::LogCapture log;
    App app{{dir.path, 1, c.locale}};
    app.Launch();
    EXPECT_EQ(Localization::selectedLanguage, c.language);
    EXPECT_TRUE(log.Contains("SELECTED LANGUAGE: " + std::to_string(c.language)));
    EXPECT_TRUE(Logged(std::string("SELECTED_LANGUAGE_") + c.code));
    EXPECT_EQ(engine::Prefs::GetInt("SelectedLanguage"), c.language);
    EXPECT_EQ(Localization::rulesTextParts.size(), 5u) << "the shipped rules row was read";
    app.Kill();
  }
}

struct FlagButtonTest : ::testing::Test {
  FlagButtonTest() {
    app.Launch();
    localization = app.GetScene().Find("Canvas")->GetComponent<Localization>();
    // Lets the launch play out first, so that the records cleared below hold none of its sounds
    // and a later match can only come from the click.
    app.Advance(5.0);
    GameManager::soundOn = 0;
    engine::Audio::ClearRecords();
  }
  ~FlagButtonTest() override { app.Kill(); }

  bool SelectionSoundPlayed() {
    for (auto& r : engine::Audio::Records()) {
      if (AudioManager::SoundIdOfClip(r.clip) == AudioManager::SOUND_AVATAR_SELECTED) return true;
    }
    return false;
  }
  engine::Button& Flag(const std::string& name) {
    return app.GetScene().CreateObject(name).AddComponent<engine::Button>();
  }

  testsupport::TempDir dir;
  App app{{dir.path, 1, "en_US"}};
  Localization* localization = nullptr;
};

TEST_F(FlagButtonTest, AFlagButtonSelectsTheLanguageOfItsNumberWithTheSelectionSound) {
  ASSERT_NE(localization, nullptr);
  // Buttons count from one and languages from zero, so flagBt30 selects language 29.
  localization->OnClicked(Flag("flagBt30"));
  EXPECT_EQ(Localization::selectedLanguage, 29);
  EXPECT_EQ(engine::Prefs::GetInt("SelectedLanguage"), 29);
  EXPECT_TRUE(Logged("SELECTED_LANGUAGE_sa"));
  EXPECT_TRUE(SelectionSoundPlayed());
}

TEST_F(FlagButtonTest, AFlagButtonWithoutANumberChangesNothing) {
  ASSERT_NE(localization, nullptr);
  std::size_t events = RemoteServicesManager::LoggedEvents().size();
  // The name flagBt3a starts with a valid digit but must be refused whole; reading just the 3
  // would select language 2 instead of leaving 0.
  for (const char* name : {"flagBtxx", "flagBt", "flagBt3a", "flag"}) {
    localization->OnClicked(Flag(name));
    EXPECT_EQ(Localization::selectedLanguage, 0) << name;
  }
  EXPECT_EQ(RemoteServicesManager::LoggedEvents().size(), events) << "no language was applied";
  EXPECT_FALSE(SelectionSoundPlayed());
}

}  // namespace
}  // namespace brisquel
