/*
 * Checks the sequence behind the flash-speed button: a tap hides the button, shows nine lightning
 * frames 0.08 seconds apart, then hides the picture and asks for the video. The request is
 * observed through the static AdsManager::awardType, which the tests set to 0 beforehand and
 * expect to become 4. TapAndWatch() does the tap and records frames and times, and the tests
 * compare that record with the schedule. Further tests cover a second tap during the sequence and
 * a missing ads component.
 */
#include "board/effects/FlashAnimator.h"

#include <vector>

#include "board/effects/EffectSprites.h"
#include "board/effects/EffectsFixture.h"
#include "engine/ui/Image.h"

namespace brisquel::effectstest {
namespace {

// The flash-speed button over the game panel, and the flash sequence on the central object.
struct FlashAnimatorTest : EffectsTest {
  FlashAnimatorTest() {
    frames = LightningFrames();
    engine::GameObject& panel = Object("panelGame");
    button = &Object("buttonFlashVideo", &panel);
    engine::GameObject& flashImage = Object("flashSprite", &panel, false);
    animator = &Object("FlashAnimator").AddComponent<FlashAnimator>();
    animator->flashButton = button;
    animator->flashSprite = &flashImage.AddComponent<engine::Image>();
    animator->frames = frames;
    Open();
    AdsManager::awardType = 0;
  }

  // Returns the index of the lightning frame now on the image, or -1 if it holds none of them.
  int Frame() const {
    for (std::size_t k = 0; k < frames.size(); ++k) {
      if (animator->flashSprite->sprite == frames[k]) return static_cast<int>(k);
    }
    return -1;
  }

  // Taps, then watches until the video is asked for: the frames in the order they came up, and
  // when each did, in seconds after the tap.
  double TapAndWatch(std::vector<int>& shown, std::vector<double>& at) {
    double start = engine::Time::time;
    animator->FlashAnimate();
    EXPECT_FALSE(button->activeSelf()) << "the button goes at once";
    // Records a frame only while the image is active and only when it differs from the last one
    // recorded, so a frame held over many clock frames counts once. A frame that came back later
    // would be recorded again and break the expected order.
    auto look = [&] {
      int f = Frame();
      if (animator->flashSprite->gameObject().activeSelf() &&
          (shown.empty() || shown.back() != f)) {
        shown.push_back(f);
        at.push_back(engine::Time::time - start);
      }
    };
    // Catches the frame shown by the tap itself, before the clock moves.
    look();
    bool asked = host.RunUntil(
        [&] {
          // Looks before testing the request, so a change made in the very frame that asks for the
          // video is still recorded.
          look();
          return AdsManager::awardType == 4;
        },
        3.0);
    EXPECT_TRUE(asked);
    return engine::Time::time - start;
  }

  std::array<engine::Handle<engine::Sprite>, 9> frames{};
  engine::GameObject* button = nullptr;
  FlashAnimator* animator = nullptr;
};

TEST_F(FlashAnimatorTest, NineFramesInPointSevenTwoSecondsThenTheFlashSpeedVideo) {
  for (auto& f : frames) ASSERT_TRUE(f);
  std::vector<int> shown;
  std::vector<double> at;
  double asked = TapAndWatch(shown, at);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  for (std::size_t k = 0; k < at.size(); ++k) {
    // Frame 3, for example, is due at 0.24 seconds and must appear no later than one clock frame
    // after that.
    EXPECT_GE(at[k], 0.08 * static_cast<double>(k) - 1e-6) << "frame " << k;
    EXPECT_LT(at[k], 0.08 * static_cast<double>(k) + kFrame + 1e-6) << "frame " << k;
  }
  // Nine frames of 0.08 seconds make 0.72, so the last frame also gets its full time before the
  // request.
  EXPECT_GE(asked, 0.72 - 1e-6);
  EXPECT_LT(asked, 0.72 + kFrame + 1e-6);
  EXPECT_FALSE(animator->flashSprite->gameObject().activeSelf());
  EXPECT_FALSE(button->activeSelf());

  // Clearing the value makes a second request from the same tap visible.
  AdsManager::awardType = 0;
  host.Advance(3.0);
  EXPECT_EQ(AdsManager::awardType, 0) << "one video per tap";
}

TEST_F(FlashAnimatorTest, ASecondTapStartsTheSequenceOver) {
  animator->FlashAnimate();
  // The first tap's sequence would ask at 0.72 seconds, only 0.22 after the second tap, so one
  // left running would make the measured time far too short.
  host.Advance(0.5);
  ASSERT_EQ(AdsManager::awardType, 0);
  std::vector<int> shown;
  std::vector<double> at;
  double asked = TapAndWatch(shown, at);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_GE(asked, 0.72 - 1e-6) << "the first tap's sequence must not ask early";
  AdsManager::awardType = 0;
  host.Advance(3.0);
  EXPECT_EQ(AdsManager::awardType, 0);
}

TEST_F(FlashAnimatorTest, WithoutAnAdsComponentTheSequenceStillEnds) {
  // With no ads component there is nothing to ask, but the picture must still be hidden at the
  // end.
  game->adsManager = nullptr;
  animator->FlashAnimate();
  host.Advance(1.0);
  EXPECT_FALSE(animator->flashSprite->gameObject().activeSelf());
  EXPECT_EQ(AdsManager::awardType, 0);
}

}  // namespace
}  // namespace brisquel::effectstest
