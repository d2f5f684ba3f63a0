// The parts under the application play with nothing above them: this test links the board and
// the languages (and with them the shop and the services) and the headless engine alone, and
// stands in for the central object with one of its own.
#include <gtest/gtest.h>

#include <vector>

#include "board/AvatarController.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Image.h"
#include "screen/NotchColorChanger.h"
#include "services/CentralObject.h"
#include "services/RatePrompt.h"
#include "services/SoundPlayer.h"
#include "settings/Settings.h"

namespace brisquel {
namespace {

struct RecordingSounds : SoundPlayer {
  void Play(int sound) override { played.push_back(sound); }
  std::vector<int> played;
};

// A central object of the test's own: the one the parts find while it is the running one.
class StandInCentral : public CentralObject {
 public:
  static inline StandInCentral* running = nullptr;
  static void Run(StandInCentral* central) {
    running = central;
    instanceOf = []() -> CentralObject* { return running; };
  }

  SoundPlayer* Sounds() const override { return sounds; }
  engine::GameObject* FlashVideoButton() const override { return nullptr; }
  const engine::Image* MatchBackground() const override { return background; }
  void PauseBackgroundMusic(bool) override {}

  RecordingSounds* sounds = nullptr;
  engine::Image* background = nullptr;
};

struct PartsAloneTest : ::testing::Test {
  void SetUp() override {
    engine::Prefs::Install(&store);
    AvatarController::ResetStatics();
  }
  void TearDown() override {
    StandInCentral::Run(nullptr);
    engine::Prefs::Install(nullptr);
  }

  engine::MemoryPrefsStore store;
  engine::Scene scene;
};

// A corner's avatar turn asks the running central object for the avatar sound; with no central
// object, or one without a sound player, it turns in silence.
TEST_F(PartsAloneTest, TheBoardPlaysThroughTheRunningCentralObject) {
  struct Case {
    const char* what;
    bool central;
    bool sounds;
    std::vector<int> heard;
  };
  for (const Case& c :
       {Case{"no central object", false, false, {}},
        Case{"a central object without sounds", true, false, {}},
        Case{"a central object with sounds", true, true, {SoundPlayer::SOUND_AVATAR_SELECTED}}}) {
    RecordingSounds sounds;
    auto& central = scene.CreateObject("GameManager").AddComponent<StandInCentral>();
    if (c.sounds) central.sounds = &sounds;
    StandInCentral::Run(c.central ? &central : nullptr);
    auto& corner = scene.CreateObject("avatar").AddComponent<AvatarController>();
    corner.RotateAvatar(2);
    EXPECT_EQ(sounds.played, c.heard) << c.what;
    EXPECT_EQ(AvatarController::State(2), 1) << c.what;
    EXPECT_EQ(settings::kAvatarState.Get(3), 1) << c.what;
    AvatarController::ResetStatics();
  }
}

// A "no" to the rate prompt reaches the prompt on the running central object: it hides its panel
// and is stored as answered. Without a central object there is no prompt to answer.
TEST_F(PartsAloneTest, TheServicesFindThePromptOnTheRunningCentralObject) {
  engine::GameObject& object = scene.CreateObject("GameManager");
  auto& central = object.AddComponent<StandInCentral>();
  auto& prompt = object.AddComponent<RatePrompt>();
  prompt.panel = &scene.CreateObject("panelRateStart");
  RatePrompt::Declined();
  EXPECT_TRUE(prompt.panel->activeSelf()) << "no central object runs";
  EXPECT_EQ(engine::Prefs::GetInt(RatePrompt::kDoneKey), 0);

  StandInCentral::Run(&central);
  RatePrompt::Declined();
  EXPECT_FALSE(prompt.panel->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt(RatePrompt::kDoneKey), 1);
}

// A panel that hides hands the strips outside the safe area to the match screen's background
// while the central object shows one, and leaves them as they are while it shows none.
TEST_F(PartsAloneTest, TheStripsTakeTheMatchScreensBackgroundFromTheCentralObject) {
  const engine::Color green{0.1f, 0.6f, 0.2f, 1.0f};
  auto& central = scene.CreateObject("GameManager").AddComponent<StandInCentral>();
  auto& background = scene.CreateObject("panelGame").AddComponent<engine::Image>();
  background.color = green;
  auto& up = scene.CreateObject("backGroundUp").AddComponent<engine::Image>();
  auto& down = scene.CreateObject("backGroundDown").AddComponent<engine::Image>();
  StandInCentral::Run(&central);

  NotchColorChanger::ApplyPanelColours(&up, &down);
  NotchColorChanger::HandBack(&up, &down);
  EXPECT_EQ(up.color, NotchColorChanger::kUpper) << "no match screen is shown";
  EXPECT_EQ(down.color, NotchColorChanger::kLower);

  central.background = &background;
  NotchColorChanger::HandBack(&up, &down);
  EXPECT_EQ(up.color, green);
  EXPECT_EQ(down.color, green);
}

}  // namespace
}  // namespace brisquel
