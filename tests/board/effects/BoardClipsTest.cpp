/*
 * Checks the animator states that turn the board, turn the corners and flash the camera. For the
 * turns, Make() puts one set of states on a test object and logs the operations they call, and
 * ExpectQuarterTurn() plays a state and checks start, middle, end and log. The board test also
 * ties the step angles to the screen slots by rotating a corner. The camera flash test shows
 * inactive objects and expects them to hide themselves, with and without an audio manager.
 */
#include "board/effects/BoardClips.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/effects/CameraFlash.h"
#include "board/effects/EffectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace brisquel::effectstest {
namespace {

struct TurnCase {
  const char* state;
  float endAngle;
};

// An object that turns with the given states, at a scale of its own, and a log of the
// operations its states call, with the seconds since the state was played.
struct BoardTurnClipsTest : EffectsTest {
  // Call this once per test, before ExpectQuarterTurn(). It ends the scene load through Open(),
  // and it stores the two operation names in the order the clips must call them.
  void Make(void (*add)(engine::Animator&), const char* first, const char* last) {
    begin = first;
    end = last;
    turning = &Object("turning");
    turning->localScale = kRest;
    anim = &turning->AddComponent<engine::Animator>();
    add(*anim);
    for (const char* op : {first, last}) {
      // The handler captures op by value because the loop variable is gone by the time a clip
      // calls it.
      anim->RegisterOperation(op, [this, op] {
        calls.push_back({op, engine::Time::time - playedAt});
      });
    }
    Open();
  }

  void ExpectQuarterTurn(const TurnCase& c, float seconds) {
    SCOPED_TRACE(c.state);
    // One fixture serves four states in a row, so the log is emptied and the start time reset
    // before Play(). A stale playedAt would shift the logged times.
    calls.clear();
    playedAt = engine::Time::time;
    anim->Play(c.state);
    ASSERT_EQ(anim->currentState(), c.state);
    // Play() must apply the first pose at once, as no frame has run yet. For "TableTo90" that is 0
    // degrees, going down to -90.
    EXPECT_FLOAT_EQ(turning->localRotation, c.endAngle + 90.0f) << "a quarter turn clockwise";
    host.Advance(seconds * 0.5);
    EXPECT_LT(turning->localRotation, c.endAngle + 90.0f);
    EXPECT_GT(turning->localRotation, c.endAngle);
    EXPECT_NE(turning->localScale, kRest);
    // This brings the total to one and a half times the clip's length, so the turn has ended and
    // the rest scale must be back exactly.
    host.Advance(seconds);
    EXPECT_FLOAT_EQ(turning->localRotation, c.endAngle);
    EXPECT_EQ(turning->localScale, kRest);
    // The extra two seconds give a looping or repeated operation time to show up in the log.
    host.Advance(2.0);
    ASSERT_EQ(calls.size(), 2u) << "each operation once";
    EXPECT_EQ(calls[0].first, begin);
    EXPECT_LT(calls[0].second, kFrame + 1e-6);
    EXPECT_EQ(calls[1].first, end);
    // An operation fires on the first frame at or after its time, so it may be up to one frame
    // late but not early. The 1e-6 absorbs rounding in the summed clock.
    EXPECT_GE(calls[1].second, seconds - 1e-6);
    EXPECT_LT(calls[1].second, seconds + kFrame + 1e-6);
  }

  static constexpr engine::Vec2 kRest{0.5f, 0.5f};
  engine::GameObject* turning = nullptr;
  engine::Animator* anim = nullptr;
  std::string begin, end;
  std::vector<std::pair<std::string, double>> calls;
  double playedAt = 0.0;
};

TEST_F(BoardTurnClipsTest, BoardStatesTurnToTheirStepAndHideTheMarkerMeanwhile) {
  Make(AddTableStates, kHideYouText, kShowYouText);
  const TurnCase cases[] = {{"TableTo90", -90.0f},
                            {"TableTo180", -180.0f},
                            {"TableTo270", -270.0f},
                            {"TableTo360", -360.0f}};
  for (const TurnCase& c : cases) ExpectQuarterTurn(c, kTableTurnSeconds);

  // The scene's slots go bottom-left, top-left, top-right, bottom-right; at step s seat 1's corner
  // of the board (bottom-left when unturned) must lie under screen slot s + 1.
  const engine::Vec2 slots[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int s = 0; s < 4; ++s) {
    // This rotates the corner (-1, -1) by the step's angle. At step 1 a quarter turn clockwise,
    // -90 degrees, has cosine 0 and sine -1 and gives (-1, 1), the top-left slot.
    float a = TableAngle(s) * 3.14159265f / 180.0f;
    engine::Vec2 corner{-std::cos(a) + std::sin(a), -std::sin(a) - std::cos(a)};
    EXPECT_NEAR(corner.x, slots[s].x, 1e-5f) << "step " << s;
    EXPECT_NEAR(corner.y, slots[s].y, 1e-5f) << "step " << s;
  }
  // A step past the last one reads as an unturned board.
  EXPECT_EQ(TableAngle(4), 0.0f);
}

TEST_F(BoardTurnClipsTest, CornerStatesTurnToTheirRotationAndLockTheCornerMeanwhile) {
  Make(AddAvatarStates, kNotInteractable, kInteractable);
  const TurnCase cases[] = {{"AvatarTo90", -90.0f},
                            {"AvatarTo180", -180.0f},
                            {"AvatarTo270", -270.0f},
                            {"AvatarTo360", -360.0f}};
  for (const TurnCase& c : cases) ExpectQuarterTurn(c, kAvatarTurnSeconds);
  // The board resets corners to −360, where "AvatarTo360" leaves them; an unknown rotation state
  // shows as the last quarter.
  EXPECT_EQ(AvatarAngle(0), -360.0f);
  EXPECT_EQ(AvatarAngle(7), -270.0f);
}

using CameraFlashTest = EffectsTest;

TEST_F(CameraFlashTest, BurstsAndClosesItself) {
  // The objects are created inactive, so the flash starts only when a test activates them, with
  // states and audio already in place.
  auto make = [this](const std::string& name, AudioManager* audio) {
    engine::GameObject& o = Object(name, nullptr, false);
    o.AddComponent<engine::Image>();
    AddCameraFlashStates(o.AddComponent<engine::Animator>());
    o.AddComponent<CameraFlash>().aManager = audio;
    return &o;
  };
  engine::GameObject* loud = make("cameraFlash", game->audioManager);
  engine::GameObject* silent = make("silentFlash", nullptr);
  Open();
  TakeSounds();

  // The second round shows that a flash which closed itself can be shown again, with exactly one
  // sound each time. The sound is checked before any frame runs, so it has to start on activation.
  for (int shown = 0; shown < 2; ++shown) {
    loud->SetActive(true);
    EXPECT_EQ(TakeSounds(), std::vector<int>{AudioManager::SOUND_PIN_AT_START});
    host.Advance(0.1);
    EXPECT_GT(loud->GetComponent<engine::Image>()->color.a, 0.5f);
    host.Advance(kCameraFlashSeconds);
    EXPECT_FALSE(loud->activeSelf());
  }

  silent->SetActive(true);
  host.Advance(kCameraFlashSeconds + 0.05);
  EXPECT_FALSE(silent->activeSelf());
  EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace
}  // namespace brisquel::effectstest
