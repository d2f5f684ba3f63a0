// The options panel on the real scene: filled from the stored settings, the rule set and its
// texts, the three options, the volumes on the audio sources, the privacy button, the flag and
// the way in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/PanelOptions.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localization/FlagsValues.h"
#include "localization/Localization.h"
#include "rules/MatchFixture.h"
#include "scene/OptionsPanel.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {
namespace {

// Works the options panel through taps, slides and keys on a launched scene, then compares the
// controls, the static option values, the settings store and the logged events. Tests that loop
// over cases call Fresh between them, because the test framework runs SetUp just once per test.
class PanelOptionsTest : public testing::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // The list of opened addresses is static and would otherwise carry over from an earlier test.
    engine::Application::openedUrls.clear();
  }

  /// Ends this run and starts the next case on an empty store.
  void Fresh() {
    // The store is emptied between the two halves, so the old run can no longer write to it and
    // the new one starts without its values.
    TearDown();
    store.DeleteAll();
    SetUp();
  }

  UIManager& Ui() { return *GameManager::instance->uiManager; }
  // Looked up on every call, since a relaunch builds a new scene and a reference kept from before
  // it would dangle.
  PanelOptions& Options() { return *Ui().panelOptions->GetComponent<PanelOptions>(); }
  engine::GameObject* Find(const std::string& path) { return scene->Find(path); }
  engine::UiResult TapOn(const std::string& path) { return Tap(Find(path)); }

  /// Launches and opens the options panel from the players panel, as a person does.
  void OpenOptions() {
    // A test may launch first, for instance to count events from before the panel opens. Store
    // values must be set before the launch, which is here when no scene exists yet.
    if (!scene) Launch();
    ASSERT_EQ(TapOn("Play"), engine::UiResult::Done);
    ASSERT_EQ(TapOn("panelPlayers/Options"), engine::UiResult::Done);
    ASSERT_TRUE(Ui().panelOptions->activeInHierarchy());
  }
  /// The app ends as the platform ends it, and starts again on the same store.
  void Relaunch() {
    // The old host and scene go before the process state is reset, and the asset root is set again
    // before the new launch. Static values are lost on the way, so what shows up afterwards has
    // come from the store or from a default.
    host.reset();
    scene.reset();
    ResetProcessState();
    engine::Resources::SetRoots({App::AssetRoot()});
    Launch();
  }
  void BackKey() {
    // The key is tapped from a queued action, so it arrives as input within a frame instead of
    // between frames.
    host->input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
    host->RunFrames(2);
  }
  engine::UiResult Slide(engine::Slider& slider, float value) {
    // Held by a shared pointer that the queued action copies, so the action never writes to a dead
    // local. If it does not run within the frame, the result stays Missed and the caller's check
    // fails.
    auto result = std::make_shared<engine::UiResult>(engine::UiResult::Missed);
    host->input().Queue([&slider, value, result](engine::Scene&) {
      *result = engine::UiInput::SetSlider(slider, value);
    });
    host->RunFrames(1);
    return *result;
  }
  static std::vector<std::string> Events() { return RemoteServicesManager::LoggedEvents(); }
  static bool Logged(const std::string& event) {
    auto events = Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  static std::string RuleDescription(int rules) {
    // The descriptions start at entry 2: rule set 1 reads entry 2 and rule set 3 reads entry 4.
    return Localization::rulesTextParts.at(static_cast<std::size_t>(rules) + 1);
  }
};

TEST_F(PanelOptionsTest, OpeningShowsTheStoredOptionsAndReportsNoneOfThemAsChosen) {
  struct Case {
    int safe, rollThree, autoMove, rules;
  };
  // Each option appears both on and off, and each rule set once, so a control left at its default
  // fails in some case.
  const Case cases[] = {{1, 0, 1, 1}, {0, 1, 0, 3}, {1, 1, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "safe " << c.safe << " roll " << c.rollThree << " auto "
                                      << c.autoMove << " rules " << c.rules);
    store.SetInt("SafeOn", c.safe);
    store.SetInt("ROLL_THREE_TIMES", c.rollThree);
    store.SetInt("AUTOMOVE", c.autoMove);
    store.SetInt("RULES", c.rules);
    Launch();
    // Counted after the launch and before the opening, so start-up events and sounds stay out of
    // the comparison.
    auto before = RemoteServicesManager::LoggedEventCount();
    std::size_t sounds = engine::Audio::Records().size();
    OpenOptions();
    PanelOptions& o = Options();
    EXPECT_EQ(o.safeOn->isOn(), c.safe == 1);
    EXPECT_EQ(o.rollThreeTimes->isOn(), c.rollThree == 1);
    EXPECT_EQ(o.autoMove->isOn(), c.autoMove == 1);
    EXPECT_EQ(o.gameModeSlider->value(), static_cast<float>(c.rules));
    EXPECT_EQ(o.rulesTypeText->text, "Rules");
    EXPECT_EQ(o.rulesText->text, RuleDescription(c.rules));
    const std::vector<std::string> opened = {"PLAY_BUTTON", "OPTIONS_BUTTON"};
    // The full list is compared: the two button taps are the only events allowed, although the
    // toggles and the slider have just been given values.
    EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(before), opened)
        << "filling the panel reports no option as switched";
    EXPECT_EQ(engine::Audio::Records().size(), sounds) << "opening the panel is silent";

    nlohmann::json shown = OptionsSnapshot(&Ui());
    EXPECT_EQ(shown["safe"], c.safe == 1);
    EXPECT_EQ(shown["rollThree"], c.rollThree == 1);
    EXPECT_EQ(shown["autoMove"], c.autoMove == 1);
    EXPECT_EQ(shown["rules"], c.rules);
    EXPECT_EQ(shown["flag"], "Sprites/Flags/us");
    EXPECT_EQ(shown["privacyShown"], false);
    Fresh();
  }
}

// The one in the name is the stored value 1, not a limit on how many options are on: the fourth
// case has both on.
TEST_F(PanelOptionsTest, TheShapesAndReducedMotionOptionsShowWhatIsStoredAndOnlyOneIsOn) {
  struct Case {
    bool stored;  // absent from the store when false
    int shapes, motion;
    bool shapesOn, motionOn;
  };
  // Only 1 switches an option on: an odd stored value must not change how the game looks.
  const Case cases[] = {{false, 0, 0, false, false},
                        {true, 1, 0, true, false},
                        {true, 0, 1, false, true},
                        {true, 1, 1, true, true},
                        {true, 7, -1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shapes " << c.shapes << " motion " << c.motion);
    if (c.stored) {
      store.SetInt("ShapesOn", c.shapes);
      store.SetInt("ReducedMotion", c.motion);
    }
    OpenOptions();
    // Taken once the panel is open, so the events of the taps that led there are not counted.
    auto before = RemoteServicesManager::LoggedEventCount();
    EXPECT_EQ(Options().shapesOn->isOn(), c.shapesOn);
    EXPECT_EQ(Options().reducedMotion->isOn(), c.motionOn);
    nlohmann::json shown = OptionsSnapshot(&Ui());
    EXPECT_EQ(shown["shapes"], c.shapesOn);
    EXPECT_EQ(shown["reducedMotion"], c.motionOn);
    // Switched the other way and left: stored as 1 or 0; the next launch shows them so.
    ASSERT_EQ(engine::UiInput::SetToggle(*Options().shapesOn, !c.shapesOn), engine::UiResult::Done);
    ASSERT_EQ(engine::UiInput::SetToggle(*Options().reducedMotion, !c.motionOn),
              engine::UiResult::Done);
    EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(before), std::vector<std::string>{})
        << "the two options are not reported";
    ASSERT_EQ(TapOn("BackFromOptions"), engine::UiResult::Done);
    // Each option was flipped, so the store holds the opposite of what was shown. In the last case
    // 7 and -1 both showed as off, and both are now stored as 1.
    EXPECT_EQ(store.GetInt("ShapesOn"), c.shapesOn ? 0 : 1);
    EXPECT_EQ(store.GetInt("ReducedMotion"), c.motionOn ? 0 : 1);
    Relaunch();
    EXPECT_EQ(PanelOptions::shapesIsOn, c.shapesOn ? 0 : 1);
    EXPECT_EQ(PanelOptions::reducedMotionIsOn, c.motionOn ? 0 : 1);
    Fresh();
  }
}

TEST_F(PanelOptionsTest, ShapesOnPinsShowsEverySeatsSymbolOnItsPinsAndCorner) {
  store.SetInt("ShapesOn", 1);
  StartMatch({1, 2, 3, 4});
  host->RunFrames(2);
  for (int seat = 1; seat <= 4; ++seat) {
    SCOPED_TRACE(seat);
    // The sprite path ends in the seat number, so a symbol taken from another seat fails the path
    // check below.
    const std::string sprite = "Sprites/Shapes/" + std::to_string(seat);
    // One symbol at the seat's avatar and four on its pins make five for each seat, twenty on the
    // board.
    std::vector<engine::GameObject*> symbols = {
        Find("player" + std::to_string(seat) + "Avatar/shape")};
    for (int k = 1; k <= 4; ++k)
      symbols.push_back(Find("pin" + std::to_string(seat) + "_" + std::to_string(k) + "/shape"));
    for (engine::GameObject* symbol : symbols) {
      ASSERT_NE(symbol, nullptr);
      EXPECT_TRUE(symbol->activeSelf());
      auto* image = symbol->GetComponent<engine::Image>();
      ASSERT_TRUE(image && image->sprite);
      EXPECT_EQ(image->sprite->path, sprite) << "each seat has a symbol of its own";
      EXPECT_FALSE(image->raycastTarget) << "the symbol leaves the pin's tap to the pin";
    }
  }
  // Switched off, the symbols go at once, also on the board already built.
  Options().ShapesOnValueChanged(false);
  EXPECT_FALSE(Find("pin1_1/shape")->activeSelf());
  EXPECT_FALSE(Find("player3Avatar/shape")->activeSelf());
}

TEST_F(PanelOptionsTest, AFirstLaunchShowsSafeFieldsOnAndTheOtherOptionsOff) {
  // Wipes whatever the fixture has stored, so the values below can only be the defaults of a first
  // launch.
  store.DeleteAll();
  OpenOptions();
  EXPECT_TRUE(Options().safeOn->isOn());
  EXPECT_FALSE(Options().rollThreeTimes->isOn());
  EXPECT_FALSE(Options().autoMove->isOn());
  EXPECT_FALSE(Options().shapesOn->isOn());
  EXPECT_FALSE(Options().reducedMotion->isOn());
  EXPECT_EQ(Options().gameModeSlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(Ui().musicVolume->value(), 0.75f);
  EXPECT_FLOAT_EQ(Ui().sfxVolume->value(), 0.75f);
}

TEST_F(PanelOptionsTest, TheRuleSetSliderTakesWholeRuleSetsOneToThree) {
  struct Case {
    float slid;
    int rules;
  };
  // The slider's own range keeps a person within the three rule sets.
  const Case cases[] = {{2, 2}, {3, 3}, {1, 1}, {0, 1}, {-5, 1}, {2.6f, 3}, {9, 3}};
  // The slider starts at rule set 1, so the first case, 2, already has to change something.
  OpenOptions();
  PanelOptions& o = Options();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slid);
    // A value beyond the range still counts as done: the slider takes its nearest allowed value,
    // so -5 gives 1 and 9 gives 3. Within the range it rounds, so 2.6 gives 3.
    ASSERT_EQ(Slide(*o.gameModeSlider, c.slid), engine::UiResult::Done);
    EXPECT_EQ(GameManager::GAME_MODE, c.rules);
    EXPECT_EQ(o.rulesTypeText->text, "Rules") << "the heading without its last character";
    EXPECT_EQ(o.rulesText->text, RuleDescription(c.rules));
  }
  EXPECT_FALSE(Logged("RULES")) << "the rule set is not reported";
}

TEST_F(PanelOptionsTest, ARuleSetOutsideOneToThreeChangesNeitherTheRuleSetNorItsTexts) {
  OpenOptions();
  PanelOptions& o = Options();
  // Rule set 2 is neither end of the range nor the default, so a value that was clamped or reset
  // to 1 would show up below.
  ASSERT_EQ(Slide(*o.gameModeSlider, 2), engine::UiResult::Done);
  // These go straight to the handler, past the slider's own limits. Converting NaN, infinity or
  // 1e10 to an int is undefined in C++, so the range has to be checked on the float, before the
  // conversion. 0.99 would truncate to 0 and is refused.
  const float values[] = {0.0f,
                          0.99f,
                          4.0f,
                          -1.0f,
                          1e10f,
                          -1e10f,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float v : values) {
    SCOPED_TRACE(v);
    o.SliderGameModeValueChanged(v);
    EXPECT_EQ(GameManager::GAME_MODE, 2);
    EXPECT_EQ(o.rulesText->text, RuleDescription(2));
  }
  // The handler truncates where the slider rounds: 3.9 becomes 3, while 4.0 above was refused.
  o.SliderGameModeValueChanged(3.9f);
  EXPECT_EQ(GameManager::GAME_MODE, 3) << "a value within a rule set is truncated";
}

TEST_F(PanelOptionsTest, TheOptionsReachTheStoreOnlyWhenThePanelIsLeft) {
  // The two ways out must store the options; the third ends the app with the panel still open.
  enum class Leave { BackButton, BackKey, NotLeft };
  for (Leave leave : {Leave::BackButton, Leave::BackKey, Leave::NotLeft}) {
    SCOPED_TRACE(static_cast<int>(leave));
    // Written again for each case, because Fresh empties the store at the end of the loop.
    store.SetInt("SafeOn", 1);
    store.SetInt("RULES", 1);
    store.SetFloat("MusicVolume", 0.75f);
    OpenOptions();
    ASSERT_EQ(engine::UiInput::SetToggle(*Options().safeOn, false), engine::UiResult::Done);
    ASSERT_EQ(engine::UiInput::SetToggle(*Options().autoMove, true), engine::UiResult::Done);
    ASSERT_EQ(Slide(*Options().gameModeSlider, 2), engine::UiResult::Done);
    ASSERT_EQ(Slide(*Ui().musicVolume, 0.25f), engine::UiResult::Done);
    EXPECT_EQ(store.GetInt("SafeOn"), 1) << "nothing is stored while the panel is open";
    EXPECT_EQ(store.GetInt("RULES"), 1);
    if (leave == Leave::BackButton) {
      ASSERT_EQ(TapOn("BackFromOptions"), engine::UiResult::Done);
    } else if (leave == Leave::BackKey) {
      BackKey();
    }
    bool left = leave != Leave::NotLeft;
    // Leaving leads back to the players panel, from which the options were opened.
    EXPECT_EQ(Ui().panelOptions->activeInHierarchy(), !left);
    EXPECT_EQ(Ui().panelPlayers->activeInHierarchy(), left);

    // The relaunch drops the values held in memory. After a proper exit the new ones are read
    // back: 0, 1, 2 and 0.25. Otherwise the old 1, 0, 1 and 0.75 return.
    Relaunch();
    EXPECT_EQ(PanelOptions::safeIsOn, left ? 0 : 1);
    EXPECT_EQ(PlayersManager::AUTO_MOVE, left ? 1 : 0);
    EXPECT_EQ(GameManager::GAME_MODE, left ? 2 : 1);
    EXPECT_FLOAT_EQ(AudioManager::MUSIC_VOLUME, left ? 0.25f : 0.75f);
    Fresh();
  }
}

TEST_F(PanelOptionsTest, EachToggleSetsItsOptionAndReportsIt) {
  struct Case {
    const char* name;
    bool on;
    const char* event;
  };
  // The order matters, because a tap flips the current state: safeOn starts on and so goes off
  // first, while the other two start off and go on first.
  const Case cases[] = {{"safeOn", false, "SAFE_FIELDS_OFF"},
                        {"safeOn", true, "SAFE_FIELDS_ON"},
                        {"rollThreeTimes", true, "ROLL_THREE_TIMES_ON"},
                        {"rollThreeTimes", false, "ROLL_THREE_TIMES_OFF"},
                        {"autoMove", true, "AUTO_MOVE_ON"},
                        {"autoMove", false, "AUTO_MOVE_OFF"}};
  store.SetInt("SafeOn", 1);
  OpenOptions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Counted anew for each tap, so exactly one event, the one named in the case, must follow it.
    auto before = RemoteServicesManager::LoggedEventCount();
    // A person taps the row, wherever the label or the switch is.
    ASSERT_EQ(TapOn(std::string("panelOptions/") + c.name), engine::UiResult::Done);
    std::string name = c.name;
    // Automatic moving is kept by PlayersManager, the other two options by the panel itself.
    int value = name == "safeOn"           ? PanelOptions::safeIsOn
                : name == "rollThreeTimes" ? PanelOptions::rollThreeTimesIsOn
                                           : PlayersManager::AUTO_MOVE;
    EXPECT_EQ(value, c.on ? 1 : 0);
    const std::vector<std::string> reported = {c.event};
    EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(before), reported);
  }
}

TEST_F(PanelOptionsTest, TheStoredMusicVolumeIsTheMusicSourcesFromTheFirstFrame) {
  struct Case {
    float stored, volume;
  };
  // Out-of-range values read as their nearest bound; one that is no number as a first launch's.
  const Case cases[] = {{0.0f, 0.0f},
                        {0.3f, 0.3f},
                        {1.0f, 1.0f},
                        {5.0f, 1.0f},
                        {-1.0f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.75f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // 0 means that sound is on; the music has to be playing for its source's volume to be checked.
    store.SetInt("SoundState", 0);
    store.SetFloat("MusicVolume", c.stored);
    Launch();
    const GameManager* game = GameManager::instance;
    engine::AudioSource* music = game->audioManager->backgroundMusic;
    ASSERT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(static_cast<float>(MusicSourceVolume(game)), c.volume);
    EXPECT_FLOAT_EQ(AudioManager::MUSIC_VOLUME, c.volume);
    EXPECT_FLOAT_EQ(Ui().musicVolume->value(), c.volume);
    // The music never started louder than stored.
    for (const engine::PlayRecord& r : engine::Audio::Records()) {
      // Looks at all plays of the music since the start, not just the final volume, so music that
      // began at a default level and was turned down later would fail.
      if (r.source == "backgroundMusic") {
        EXPECT_LE(r.volume, c.volume);
      }
    }
    Fresh();
  }
}

TEST_F(PanelOptionsTest, TheVolumeSlidersApplyToTheirOwnSourceAtOnce) {
  store.SetInt("SoundState", 0);
  store.SetFloat("MusicVolume", 0.75f);
  store.SetFloat("SFXVolume", 0.75f);
  OpenOptions();
  AudioManager& audio = *GameManager::instance->audioManager;
  // Plays an effect and returns the volume it was recorded with. The count check makes sure that
  // the last record belongs to this play and is not an older one.
  auto effectVolume = [&] {
    std::size_t n = engine::Audio::Records().size();
    audio.Play(AudioManager::SOUND_DICE_ROLLING);
    EXPECT_EQ(engine::Audio::Records().size(), n + 1);
    return engine::Audio::Records().back().volume;
  };

  ASSERT_EQ(Slide(*Ui().musicVolume, 0.0f), engine::UiResult::Done);
  EXPECT_EQ(MusicSourceVolume(GameManager::instance), 0.0);
  EXPECT_TRUE(audio.backgroundMusic->isPlaying()) << "silenced, not stopped";
  EXPECT_FLOAT_EQ(effectVolume(), 0.75f) << "the music slider leaves the effects alone";

  ASSERT_EQ(Slide(*Ui().sfxVolume, 0.4f), engine::UiResult::Done);
  EXPECT_FLOAT_EQ(AudioManager::SFX_VOLUME, 0.4f);
  EXPECT_FLOAT_EQ(effectVolume(), 0.4f);
  // The effects are silenced before the music is raised to 0.6, so a music slider that also
  // touched the effects would make them heard again in the last check.
  ASSERT_EQ(Slide(*Ui().sfxVolume, 0.0f), engine::UiResult::Done);
  ASSERT_EQ(Slide(*Ui().musicVolume, 0.6f), engine::UiResult::Done);
  EXPECT_FLOAT_EQ(static_cast<float>(MusicSourceVolume(GameManager::instance)), 0.6f);
  EXPECT_FLOAT_EQ(effectVolume(), 0.0f) << "the effects slider leaves the music alone";

  nlohmann::json shown = OptionsSnapshot(&Ui());
  EXPECT_FLOAT_EQ(shown["musicVolume"].get<float>(), 0.6f);
  EXPECT_FLOAT_EQ(shown["sfxVolume"].get<float>(), 0.0f);
}

TEST_F(PanelOptionsTest, ThePrivacyButtonShowsOnlyWhenRemoteConfigurationAsksForIt) {
  OpenOptions();
  EXPECT_FALSE(Find("privacyPolicyObj")->activeInHierarchy());
  EXPECT_EQ(OptionsSnapshot(&Ui())["privacyShown"], false);

  // Set while the panel is open; the test leaves and reopens it, so what it checks is the state of
  // the button at an opening.
  RemoteServicesManager::ShowPrivacyPolicyButton = true;
  RemoteServicesManager::PrivacyPolicyURL = "https://example.test/Privacy_Policy.pdf";
  // Taps directly instead of calling OpenOptions, which would tap Play again although the players
  // panel is already showing.
  ASSERT_EQ(TapOn("BackFromOptions"), engine::UiResult::Done);
  ASSERT_EQ(TapOn("panelPlayers/Options"), engine::UiResult::Done);
  EXPECT_TRUE(Find("privacyPolicyObj")->activeInHierarchy());
  EXPECT_EQ(OptionsSnapshot(&Ui())["privacyShown"], true);
  ASSERT_EQ(TapOn("privacyPolicyObj"), engine::UiResult::Done);
  const std::vector<std::string> opened = {"https://example.test/Privacy_Policy.pdf"};
  // The whole list is compared, so a tap that opened the address twice would fail too.
  EXPECT_EQ(engine::Application::openedUrls, opened);

  RemoteServicesManager::ShowPrivacyPolicyButton = false;
  ASSERT_EQ(TapOn("BackFromOptions"), engine::UiResult::Done);
  ASSERT_EQ(TapOn("panelPlayers/Options"), engine::UiResult::Done);
  EXPECT_FALSE(Find("privacyPolicyObj")->activeInHierarchy());
}

TEST_F(PanelOptionsTest, TheFlagShowsTheCurrentLanguageAndOpensThePicker) {
  OpenOptions();
  EXPECT_EQ(OptionsSnapshot(&Ui())["flag"], "Sprites/Flags/us");

  // A stand-in picker: the panel that picks languages is built elsewhere.
  engine::GameObject& picker = scene->CreateObject("picker");
  // Hidden first, so that its being active below proves that the tap opened it.
  picker.SetActive(false);
  Ui().panelFlags = &picker;
  ASSERT_EQ(TapOn("panelOptions/language/flag"), engine::UiResult::Done);
  EXPECT_TRUE(picker.activeInHierarchy());
  EXPECT_FALSE(Ui().panelOptions->activeInHierarchy());
  EXPECT_TRUE(Logged("FLAGS_BUTTON"));

  // The language changes while the options are hidden; they show it when they come back.
  Localization::selectedLanguage = 6;
  // Language 6 is German, as the flag and the label below show; both must have changed although
  // the panel was hidden when the language was switched.
  Ui().BackFromPanelFlags();
  host->RunFrames(1);
  EXPECT_TRUE(Ui().panelOptions->activeInHierarchy());
  EXPECT_EQ(OptionsSnapshot(&Ui())["flag"], "Sprites/Flags/de");
  EXPECT_EQ(Find("panelOptions/safeOnText")->GetComponent<engine::Text>()->text, "Sichere Felder");

  // A language without a flag picture keeps the flag that was shown.
  for (int language = 0; language < FlagsValues::kLanguageCount; ++language) {
    // Builds the path from the language's country code, as a sprite resource name.
    std::string path =
        PanelOptions::kFlagsPath + FlagsValues::SelectedLanguageToCountryCode(language);
    // Languages that have a picture are skipped; the first one without is enough for the check.
    if (engine::Resources::LoadSprite(path)) continue;
    SCOPED_TRACE(path);
    Localization::selectedLanguage = language;
    // Going to the picker and back hides and shows the options again, which gives the flag a
    // chance to change. It must stay on the German one from the step above.
    Ui().Flags();
    Ui().BackFromPanelFlags();
    EXPECT_EQ(OptionsSnapshot(&Ui())["flag"], "Sprites/Flags/de");
    break;
  }
}

TEST_F(PanelOptionsTest, WithoutALanguagePickerTheFlagLeavesTheOptionsShown) {
  OpenOptions();
  // Set after the opening, so that the tap itself meets the missing picker.
  Ui().panelFlags = nullptr;
  ASSERT_EQ(TapOn("panelOptions/language"), engine::UiResult::Done);
  EXPECT_TRUE(Ui().panelOptions->activeInHierarchy()) << "no empty screen";
  EXPECT_FALSE(Logged("FLAGS_BUTTON"));
}

TEST_F(PanelOptionsTest, TheRulesOpenFromTheOptionsAndReturnThere) {
  OpenOptions();
  ASSERT_EQ(TapOn("panelOptions/Info"), engine::UiResult::Done);
  // 1 stands for the options panel as the place the rules were opened from.
  EXPECT_EQ(Ui().infoScreenFrom, 1);
  EXPECT_TRUE(Ui().panelInfo->activeInHierarchy());
  EXPECT_FALSE(Ui().panelOptions->activeInHierarchy());
  EXPECT_TRUE(Logged("INFO_OPEN"));
  BackKey();
  EXPECT_FALSE(Ui().panelInfo->activeInHierarchy());
  EXPECT_TRUE(Ui().panelOptions->activeInHierarchy());
  // The back key goes one step back, to the options, and not all the way to the main panel.
  EXPECT_FALSE(Ui().panelMain->activeInHierarchy());
}

TEST_F(PanelOptionsTest, TheOptionsCoinTextShowsTheBalance) {
  // Stored before OpenOptions, which launches the app and so reads the balance.
  store.SetInt("Coins", 1234);
  OpenOptions();
  auto* coins = Find("textCoinsOptions")->GetComponent<engine::Text>();
  // Makes sure that the text found by name is the very component the UI manager holds.
  ASSERT_EQ(coins, Ui().textCoinsOptions);
  EXPECT_EQ(coins->text, "1234");
}

}  // namespace
}  // namespace brisquel
