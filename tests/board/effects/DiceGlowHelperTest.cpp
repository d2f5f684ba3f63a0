#include "board/effects/DiceGlowHelper.h"

#include <array>

#include "board/effects/BoardClips.h"
#include "board/effects/EffectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace brisquel::effectstest {
namespace {

// The four dice glows as the board has them: hidden until the board has turned or a die waits.
struct DiceGlowHelperTest : EffectsTest {
  DiceGlowHelperTest() {
    for (std::size_t i = 0; i < 4; ++i) {
      engine::GameObject& glow = Object("diceGlow" + std::to_string(i + 1), nullptr, false);
      glow.AddComponent<engine::Image>();
      anims[i] = &glow.AddComponent<engine::Animator>();
      AddDiceGlowStates(*anims[i]);
      helpers[i] = &glow.AddComponent<DiceGlowHelper>();
      glows[i] = &glow;
    }
    Open();
  }
  void ShowAll() {
    for (auto* g : glows) g->SetActive(true);
  }
  std::array<engine::GameObject*, 4> glows{};
  std::array<engine::Animator*, 4> anims{};
  std::array<DiceGlowHelper*, 4> helpers{};
};

// The first glow to end clears the flag; the other three, already glowing once, end too.
TEST_F(DiceGlowHelperTest, AfterTheBoardTurnsEachGlowGlowsOnceAndGoes) {
  DiceGlowHelper::firstRun = true;
  ShowAll();
  // Counted in between the clip and the helper, which has registered itself on waking.
  std::array<int, 4> finished{};
  for (std::size_t i = 0; i < 4; ++i) {
    anims[i]->RegisterOperation(kOnGlowFinished, [this, &finished, i] {
      ++finished[i];
      helpers[i]->OnGlowFinished();
    });
  }
  for (auto* a : anims) EXPECT_EQ(a->currentState(), kDiceGlowOnceState);
  host.Advance(kDiceGlowOnceSeconds - 0.05);
  for (auto* g : glows) EXPECT_TRUE(g->activeSelf());
  EXPECT_TRUE(DiceGlowHelper::firstRun);
  host.Advance(0.1);
  for (auto* g : glows) EXPECT_FALSE(g->activeSelf());
  EXPECT_FALSE(DiceGlowHelper::firstRun);
  host.Advance(5.0);
  EXPECT_EQ(finished, (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(DiceGlowHelperTest, AWaitingDieGlowsUntilItIsThrown) {
  glows[1]->SetActive(true);
  EXPECT_EQ(anims[1]->currentState(), kDiceGlowState);
  auto* image = glows[1]->GetComponent<engine::Image>();
  float least = 1.0f;
  float most = 0.0f;
  for (int f = 0; f < 600; ++f) {
    host.RunFrames(1);
    least = std::min(least, image->color.a);
    most = std::max(most, image->color.a);
  }
  EXPECT_TRUE(glows[1]->activeSelf()) << "it breathes on until the die is thrown";
  EXPECT_LT(least, 0.5f);
  EXPECT_GT(most, 0.95f);

  // Shown again after a board turn, the same glow plays once and hides itself.
  glows[1]->SetActive(false);
  DiceGlowHelper::firstRun = true;
  glows[1]->SetActive(true);
  EXPECT_EQ(anims[1]->currentState(), kDiceGlowOnceState);
  host.Advance(kDiceGlowOnceSeconds + 0.05);
  EXPECT_FALSE(glows[1]->activeSelf());
  EXPECT_FALSE(DiceGlowHelper::firstRun);
}

}  // namespace
}  // namespace brisquel::effectstest
