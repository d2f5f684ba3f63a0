/*
 * Drives the avatar picker by tapping buttons in a running App, then checks the panels, the
 * selection frame, the seat's Player, its name field and the saved preference. The fixture
 * launches an App on a temporary directory, and its helpers follow a person's path: Play, a seat's
 * avatar button, then an avatar. That order matters, as a tap fails the test unless the click is
 * accepted. The picker's seat and selection are static fields of AvatarsLoader, while a seat turns
 * into a robot's or a person's only when a match starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AudioManager.h"
#include "app/UIManager.h"
#include "cli/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "scene/AvatarsPanel.h"
#include "shop/AvatarsLoader.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// The avatar picker on the real scene, opened from the players panel as a person does.
struct AvatarsLoaderTest : ::testing::Test {
  AvatarsLoaderTest() { Launch(); }
  ~AvatarsLoaderTest() override { app->Kill(); }

  void Launch() {
    // The same directory is passed on each launch, so a relaunch finds what the previous run
    // saved.
    app = std::make_unique<App>(App::Options{dir.path, 1, "en_US"});
    app->Launch();
  }
  // The old App is released first, because the assignment in Launch would otherwise build the new
  // one while the old still existed. References into the scene taken before this call must be
  // looked up again.
  void Relaunch() {
    app->Kill();
    app.reset();
    Launch();
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = app->GetScene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Runs one frame after the click so that its effects are in place for the next check. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  void Tap(const std::string& name) {
    ASSERT_EQ(engine::UiInput::Click(Find(name)), engine::UiResult::Done) << name;
    app->RunFrames(1);
  }
  // A tap on the middle of an avatar: it must reach the button through the frame over it.
  void Pick(int avatar) {
    engine::TapResult tap = engine::UiInput::TapOn(Find("panelAvatars/" + std::to_string(avatar)));
    ASSERT_EQ(tap.result, engine::UiResult::Done) << "avatar " << avatar;
    app->RunFrames(1);
  }
  // Starts from the main panel. When the players panel is already showing, tap the seat's avatar
  // button directly instead.
  void OpenFor(int seat) {
    Tap("Play");
    Tap("buttonAvatar" + std::to_string(seat) + "Mode");
  }
  engine::Image& Frame() { return *Find("panelAvatars/selector").GetComponent<engine::Image>(); }
  // The frame sits on the avatar's button.
  bool FramedOn(int avatar) {
    // Compares squared distance, so the limit is 0.01 units: an offset of 0.005 gives 0.000025 and
    // passes, one of 0.02 gives 0.0004 and fails.
    engine::Vec2 d = Find("panelAvatars/selector").Position() -
                     Find("panelAvatars/" + std::to_string(avatar)).Position();
    return d.SqrMagnitude() < 1e-4f;
  }
  engine::InputField& NameField(const char* word) {
    return *Find(std::string("panelPlayers/player") + word + "Name")
                .GetComponent<engine::InputField>();
  }
  // Gives an empty path when the seat has no avatar image or the image has no sprite, so a
  // comparison fails instead of crashing.
  static std::string AvatarOf(const Player& seat) {
    return seat.avatarGame && seat.avatarGame->sprite ? seat.avatarGame->sprite->path : "";
  }
  // Counts over all recorded plays, so a test that expects an exact number clears the records
  // first.
  static long SelectionSounds() {
    const auto& plays = engine::Audio::Records();
    return std::count_if(plays.begin(), plays.end(), [](const engine::PlayRecord& r) {
      return AudioManager::SoundIdOfClip(r.clip) == AudioManager::SOUND_AVATAR_SELECTED;
    });
  }

  // Declared before `app` so that it is destroyed after it; the directory outlives the App that
  // uses it.
  testsupport::TempDir dir;
  std::unique_ptr<App> app;
};

TEST_F(AvatarsLoaderTest, OpeningFramesTheSeatsStoredAvatarInTheSeatsColour) {
  struct Case {
    int seat;
    int avatar;  // the default written at the first launch
  };
  for (Case c : {Case{1, 1}, Case{2, 18}, Case{3, 19}, Case{4, 20}}) {
    SCOPED_TRACE("seat " + std::to_string(c.seat));
    // Only the first seat comes from the main panel. The others first leave the picker that the
    // previous round left open.
    if (c.seat == 1) {
      Tap("Play");
    } else {
      Tap("BackFromAvatars");
    }
    // Clicks without running a frame, unlike Tap, so the checks up to the next RunFrames show what
    // the click itself has set. The frame's position is checked only after a frame has run.
    ASSERT_EQ(engine::UiInput::Click(Find("buttonAvatar" + std::to_string(c.seat) + "Mode")),
              engine::UiResult::Done);
    EXPECT_TRUE(Find("panelAvatars").activeInHierarchy());
    EXPECT_FALSE(Find("panelPlayers").activeInHierarchy());
    EXPECT_EQ(AvatarsLoader::forPlayer, c.seat);
    EXPECT_EQ(AvatarsLoader::selectedAvatar, c.avatar);
    ASSERT_TRUE(Frame().sprite);
    EXPECT_EQ(Frame().sprite->path, "Sprites/AvatarFrames/" + std::to_string(c.seat));
    EXPECT_EQ(AvatarOf(*PlayersManager::allPlayers[static_cast<std::size_t>(c.seat - 1)]),
              "Avatars/" + std::to_string(c.avatar));
    app->RunFrames(1);
    EXPECT_TRUE(FramedOn(c.avatar)) << "the frame is on the stored avatar";
  }
  // The picker is still open for the loop's last case, seat 4 with avatar 20.
  nlohmann::json state = AvatarsSnapshot(Find("Canvas").GetComponent<UIManager>());
  EXPECT_EQ(state["forPlayer"], 4);
  EXPECT_EQ(state["selectedAvatar"], 20);
  EXPECT_EQ(state["frame"], "Sprites/AvatarFrames/4");
}

// An avatar number outside 1 to 20 (a damaged store) reads as the seat's default.
TEST_F(AvatarsLoaderTest, AStoredNumberWithoutAButtonOpensOnAvatarOne) {
  struct Case {
    int stored;
    int selected;
    bool framed;
  };
  Tap("Play");
  // 0, 25 and -3 have no button and open on avatar 1, not on 18, the avatar seat 2 gets at first
  // launch. 7 shows that a valid number is kept.
  for (Case c : {Case{0, 1, true}, Case{25, 1, true}, Case{-3, 1, true}, Case{7, 7, true}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    // Written while the picker is closed, because the stored number is picked up when it opens.
    engine::Prefs::SetInt("Player2", c.stored);
    Tap("buttonAvatar2Mode");
    EXPECT_EQ(AvatarsLoader::selectedAvatar, c.selected);
    EXPECT_EQ(Find("panelAvatars/selector").activeSelf(), c.framed);
    if (c.framed) {
      EXPECT_TRUE(FramedOn(c.selected));
    }
    Tap("BackFromAvatars");
  }
  // A pick frames the tapped avatar again.
  engine::Prefs::SetInt("Player2", 25);
  Tap("buttonAvatar2Mode");
  Pick(6);
  EXPECT_TRUE(Find("panelAvatars/selector").activeSelf());
  EXPECT_TRUE(FramedOn(6));
}

TEST_F(AvatarsLoaderTest, ARobotMakesTheNameFieldReadOnlyAndTheSeatACpuSeatFromTheNextMatch) {
  OpenFor(1);
  Player& seat = *PlayersManager::allPlayers[0];
  // Drops the sounds made on the way to the picker, so the counts below start from zero.
  engine::Audio::ClearRecords();
  Pick(17);
  EXPECT_TRUE(FramedOn(17));
  EXPECT_EQ(AvatarsLoader::selectedAvatar, 17);
  EXPECT_EQ(AvatarOf(seat), "Avatars/17");
  engine::InputField& field = NameField("One");
  EXPECT_EQ(field.text(), "AI Robot");
  EXPECT_TRUE(field.readOnly);
  EXPECT_FALSE(field.interactable);
  EXPECT_EQ(engine::Prefs::GetInt("Player1"), 17);
  EXPECT_EQ(SelectionSounds(), 1);
  Pick(17);
  EXPECT_EQ(SelectionSounds(), 2) << "the framed avatar takes a tap through its frame";
  EXPECT_FALSE(seat.isCPu) << "the seat changes hands at the next match, not at once";
  nlohmann::json name = AvatarsSeatSnapshot(Find("Canvas").GetComponent<UIManager>(), 0);
  EXPECT_EQ(name["nameText"], "AI Robot");
  EXPECT_EQ(name["nameReadOnly"], true);

  // Brings the name field back on screen, so that the refusal to type is not just due to a hidden
  // panel.
  Tap("BackFromAvatars");
  EXPECT_NE(engine::UiInput::TypeText(field, "Ann"), engine::UiResult::Done);
  EXPECT_EQ(field.text(), "AI Robot") << "a robot's name cannot be typed over";
  // Starting the match is what applies the stored avatar to the seat: isCPu was still false after
  // the picks and is true after this tap.
  Tap("playButton");
  EXPECT_TRUE(seat.isCPu);
  ASSERT_NE(seat.playerName, nullptr);
  EXPECT_EQ(seat.playerName->text, "AI Robot");
}

TEST_F(AvatarsLoaderTest, APersonForARobotSeatFreesTheNameFieldAndPlaysUnderTheDefaultName) {
  engine::InputField& field = NameField("Three");
  ASSERT_EQ(field.text(), "AI Robot") << "seat 3 starts with a robot";
  OpenFor(3);
  Pick(5);
  // The robot's name is cleared, not kept as if a person had typed it. The empty field is what
  // makes the seat play as "Player Three" below.
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(field.readOnly);
  EXPECT_TRUE(field.interactable);
  EXPECT_EQ(engine::Prefs::GetInt("Player3"), 5);

  Tap("BackFromAvatars");
  Tap("playButton");
  Player& seat = *PlayersManager::allPlayers[2];
  EXPECT_FALSE(seat.isCPu);
  ASSERT_NE(seat.playerName, nullptr);
  EXPECT_EQ(seat.playerName->text, "Player Three");
}

TEST_F(AvatarsLoaderTest, APickIsSavedAtOnceAndOpensThePickerOnItAfterARestart) {
  OpenFor(2);
  Pick(9);
  // Killing the app saves nothing: what the next launch sees was saved by the pick.
  Relaunch();
  // Seat 2 gets avatar 18 at first launch, so a 9 here can only come from the pick before the
  // restart.
  EXPECT_EQ(engine::Prefs::GetInt("Player2"), 9);
  EXPECT_EQ(NameField("Two").text(), "") << "a person's seat";
  EXPECT_FALSE(NameField("Two").readOnly);
  OpenFor(2);
  EXPECT_EQ(AvatarsLoader::selectedAvatar, 9);
  EXPECT_TRUE(FramedOn(9));
}

TEST_F(AvatarsLoaderTest, TheBackKeyAndTheBackButtonReturnToThePlayersPanel) {
  OpenFor(4);
  // The key press is queued on the host's input and goes in while the two frames run. The second
  // frame also gives a wrongly repeated step back the time to show.
  app->Host().input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
  app->RunFrames(2);
  EXPECT_FALSE(Find("panelAvatars").activeInHierarchy());
  EXPECT_TRUE(Find("panelPlayers").activeInHierarchy());
  EXPECT_FALSE(Find("panelMain").activeInHierarchy()) << "one step back, not two";

  Tap("buttonAvatar4Mode");
  Tap("BackFromAvatars");
  EXPECT_FALSE(Find("panelAvatars").activeInHierarchy());
  EXPECT_TRUE(Find("panelPlayers").activeInHierarchy());
}

}  // namespace
}  // namespace brisquel
