/*
 * Checks a button picture that cycles through eight icons, one every three seconds while it is
 * shown. The fixture wires the icons onto an inactive button, and the test activates it, samples
 * the picture around each mark and then hides and shows it again.
 */
#include "board/effects/IconChangeAndShake.h"

#include "board/effects/EffectSprites.h"
#include "board/effects/EffectsFixture.h"
#include "engine/ui/Image.h"

namespace brisquel::effectstest {
namespace {

struct IconChangeAndShakeTest : EffectsTest {
  IconChangeAndShakeTest() {
    icons = CyclingIcons();
    button = &Object("equButton", nullptr, false);
    image = &button->AddComponent<engine::Image>();
    auto& cycle = button->AddComponent<IconChangeAndShake>();
    cycle.equButton = image;
    cycle.equIcon1 = icons[0];
    cycle.equIcon2 = icons[1];
    cycle.equIcon3 = icons[2];
    cycle.equIcon4 = icons[3];
    cycle.equIcon5 = icons[4];
    cycle.equIcon6 = icons[5];
    cycle.equIcon7 = icons[6];
    cycle.equIcon8 = icons[7];
    Open();
  }
  // Gives the icon's number from 1 to 8, or 0 if the image holds none of them.
  int Shown() const {
    for (std::size_t k = 0; k < icons.size(); ++k) {
      if (image->sprite == icons[k]) return static_cast<int>(k) + 1;
    }
    return 0;
  }
  std::array<engine::Handle<engine::Sprite>, 8> icons{};
  engine::GameObject* button = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(IconChangeAndShakeTest, ShowsOneToEightAndAgainEveryThreeSeconds) {
  for (auto& icon : icons) ASSERT_TRUE(icon);
  button->SetActive(true);
  std::vector<int> seen = {Shown()};
  int redraws = image->redrawCount();
  // Just before and just after each 3 s mark, for nine marks.
  for (int mark = 1; mark <= 9; ++mark) {
    host.Advance(3.0 - 0.05);
    EXPECT_EQ(Shown(), seen.back()) << "before mark " << mark;
    // Each round adds 3.0001 seconds, so the samples drift less than a millisecond over nine marks
    // and stay on the right side of each one.
    host.Advance(0.05 + 0.0001);
    seen.push_back(Shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
  // One redraw per change: setting the same icon again between marks would raise the count.
  EXPECT_EQ(image->redrawCount(), redraws + 9);

  // Hidden, it stands still; shown again, it goes on with the next icon at once.
  button->SetActive(false);
  host.Advance(10.0);
  EXPECT_EQ(Shown(), 2);
  // Activation moves from icon 2 to 3 at once and starts a fresh three-second wait, so icon 4 is
  // up after 3.05 seconds.
  button->SetActive(true);
  EXPECT_EQ(Shown(), 3);
  host.Advance(3.05);
  EXPECT_EQ(Shown(), 4);
}

}  // namespace
}  // namespace brisquel::effectstest
