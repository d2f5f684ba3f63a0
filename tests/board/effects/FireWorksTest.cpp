/*
 * Checks the end-of-match display: opening it shows the fireworks and the play-again button and
 * plays one sound, and the fireworks hide after 2.5 seconds while the button stays. The fixture
 * wires the closed display during loading, opens the scene and discards sounds recorded so far, so
 * later counts cover the tests' own openings.
 */
#include "board/effects/FireWorks.h"

#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/EffectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace brisquel::effectstest {
namespace {

// The end-of-match display with its fireworks and its play-again button, closed.
struct FireWorksTest : EffectsTest {
  FireWorksTest() {
    display = &Object("panelWinner", nullptr, false);
    fireWorks = &Object("fireWorks", display, false);
    picture = &fireWorks->AddComponent<engine::Image>();
    AddFireworksStates(fireWorks->AddComponent<engine::Animator>());
    playAgain = &Object("PlayAgain", display, false);
    auto& fx = display->AddComponent<FireWorks>();
    fx.fireWorks = fireWorks;
    fx.playAgain = playAgain;
    Open();
    TakeSounds();
  }
  engine::GameObject* display = nullptr;
  engine::GameObject* fireWorks = nullptr;
  engine::GameObject* playAgain = nullptr;
  engine::Image* picture = nullptr;
};

TEST_F(FireWorksTest, FireworksGoAfterTwoAndAHalfSecondsAndPlayAgainStays) {
  auto frames = FireworksFrames();
  // Empty handles could match an empty picture and let the comparisons below pass without showing
  // anything.
  ASSERT_TRUE(frames[0] && frames[7]);
  display->SetActive(true);
  EXPECT_TRUE(fireWorks->activeInHierarchy());
  EXPECT_TRUE(playAgain->activeInHierarchy());
  EXPECT_EQ(TakeSounds(), std::vector<int>{AudioManager::SOUND_GAME_FINISHED});
  EXPECT_EQ(picture->sprite, frames[0]);

  host.Advance(2.3);
  EXPECT_TRUE(fireWorks->activeSelf());
  EXPECT_EQ(picture->sprite, frames[7]);
  // The total is now 2.55 seconds, just past the 2.5 second mark.
  host.Advance(0.25);
  EXPECT_FALSE(fireWorks->activeSelf());
  EXPECT_TRUE(playAgain->activeSelf());
  host.Advance(10.0);
  EXPECT_TRUE(playAgain->activeSelf());

  // Deactivating a parent leaves a child's activeSelf() as it was, so the display itself has to
  // switch the button off when it closes.
  display->SetActive(false);
  EXPECT_FALSE(playAgain->activeSelf());
}

// Closed early and opened again, the display gives the fireworks their full time again and
// starts them from the first picture.
TEST_F(FireWorksTest, EachOpeningHasItsOwnShow) {
  display->SetActive(true);
  host.Advance(1.0);
  display->SetActive(false);
  host.Advance(1.0);
  display->SetActive(true);
  host.RunFrames(1);
  EXPECT_EQ(picture->sprite, FireworksFrames()[0]);
  // The second opening came two seconds after the first, so a timer left over from the first would
  // have fired half a second into this one and hidden the fireworks by now.
  host.Advance(2.0);
  EXPECT_TRUE(fireWorks->activeSelf()) << "the first opening's timer must be gone";
  host.Advance(0.55);
  EXPECT_FALSE(fireWorks->activeSelf());
  // One sound per opening, and none for closing.
  EXPECT_EQ(TakeSounds().size(), 2u);
}

}  // namespace
}  // namespace brisquel::effectstest
