// How the board's pieces look: dice and corners that keep their colours while locked, the pin
// avatar on each design's face, and pins that share a field drawn side by side.
#include <gtest/gtest.h>

#include <functional>

#include "board/AvatarController.h"
#include "board/PinFace.h"
#include "board/PinSpread.h"
#include "board/SeatColors.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "rules/MatchFixture.h"
#include "shop/EquipmentManager.h"

namespace brisquel {
namespace {

class BoardLookTest : public testing::MatchFixture {
 protected:
  /// The colour the graphic is drawn in now, tints included.
  engine::Color DrawnColour(const engine::Graphic* g) {
    for (const engine::DrawItem& item : engine::DrawOrder(*scene)) {
      if (item.graphic == g) return item.color;
    }
    ADD_FAILURE() << "not drawn";
    return {};
  }
  static constexpr engine::Color kWhite{1, 1, 1, 1};
  engine::Rect PinRect(int seat, int k) {
    return engine::RectTransform::Of(*PinOf(seat, k).pin).Rect();
  }
};

TEST_F(BoardLookTest, ARollingDieAndATurningCornerKeepTheirColours) {
  StartMatch({1, 3}, {3});
  struct Case {
    const char* what;
    std::function<void()> start;
    std::function<bool()> locked;
    const engine::Graphic* graphic;
  };
  Case cases[] = {
      {"a person's die", [this] { Dice({1}), TapDie(1); },
       [this] { return !Seat(1).dice->interactable; }, Seat(1).diceSprite},
      {"a corner turned by a tap",
       [this] { Tap(Seat(3).avatarGame ? &Seat(3).avatarGame->gameObject() : nullptr); },
       [this] { return !Seat(3).avatarGame->GetComponent<engine::Button>()->interactable; },
       Seat(3).avatarGame},
  };
  for (Case& c : cases) {
    c.start();
    ASSERT_TRUE(c.locked()) << c.what;
    for (int frame = 0; frame < 10 && c.locked(); ++frame) {
      EXPECT_EQ(DrawnColour(c.graphic), kWhite) << c.what << ", frame " << frame;
      host->RunFrames(1);
    }
    Settle();
  }
  // The person's last two tries; then the CPU seat's die is locked for its whole turn.
  for (int tries = 0; tries < 2; ++tries) {
    Dice({1});
    TapDie(1);
    Advance(0.7);
  }
  Dice({1, 1, 1});
  ASSERT_TRUE(host->RunUntil([] { return PlayersManager::ACTIVE_PLAYER == 3; }, 5.0));
  Advance(0.8);
  ASSERT_FALSE(Seat(3).dice->interactable);
  EXPECT_EQ(DrawnColour(Seat(3).diceSprite), kWhite);
}

TEST_F(BoardLookTest, TheNeutralAvatarSitsOnEachDesignsFaceInALightSeatTint) {
  StartMatch({1, 2, 3, 4});
  Advance(1.0);  // the board has turned to its place
  struct Case {
    int design;
    const char* face;
  };
  for (Case c : {Case{0, "the pawn's head"}, Case{1, "the checker's inlay"},
                 Case{18, "the donut's hole"}, Case{13, "the flower's heart"}}) {
    EquipmentManager::activePin = c.design;
    for (Pin* p : PlayersManager::allPins) p->SetPinSprite(c.design);
    PinFace::Place face = PinFace::FaceOf(c.design);
    for (int seat = 1; seat <= 4; ++seat) {
      Pin& pin = PinOf(seat, 2);
      auto* image = pin.face->GetComponent<engine::Image>();
      EXPECT_EQ(image->color, SeatTint(seat)) << c.face;
      // The cap's centre is the face's point of the pin's picture, its size the face's.
      engine::Rect figure = engine::RectTransform::Of(pin.pinSprite->gameObject()).Rect();
      engine::Rect cap = engine::RectTransform::Of(image->gameObject()).Rect();
      float cx = figure.x + figure.width * face.centre.x / 100.0f;
      float cy = figure.y + figure.height * (1.0f - face.centre.y / 100.0f);
      EXPECT_NEAR(cap.x + cap.width / 2, cx, 0.01f) << c.face;
      EXPECT_NEAR(cap.y + cap.height / 2, cy, 0.01f) << c.face;
      EXPECT_NEAR(cap.width, figure.width * face.diameter / 100.0f / 0.92f, 0.01f) << c.face;
      EXPECT_LT(cap.width, figure.width * 0.5f) << c.face << ": a cap, not a cover";
    }
  }
  // The seats' own avatars on the avatar design keep their colours and stay round.
  EquipmentManager::activePin = EquipmentManager::kAvatarPinDesign;
  for (Pin* p : PlayersManager::allPins) p->SetPinSprite(EquipmentManager::kAvatarPinDesign);
  auto* portrait = PinOf(2, 1).face->GetComponent<engine::Image>();
  EXPECT_EQ(portrait->color, kWhite);
  engine::Rect round = engine::RectTransform::Of(portrait->gameObject()).Rect();
  EXPECT_NEAR(round.width, round.height, 1e-3f);
}

TEST_F(BoardLookTest, PinsOnOneFieldStandApartAndEachTakesItsOwnTap) {
  StartMatch({1, 3}, {3});
  // Seat 3's pin on the field of seat 1's pin, as if it had been left there.
  engine::Vec2 field = Seat(1).waypoints[10];
  int there = 0;
  while (!BoardLayout::SameField(Seat(3).waypoints[static_cast<std::size_t>(there)], field)) {
    ++there;
  }
  Put(1, 1, 10);
  Put(3, 1, there);
  Put(1, 2, 2);
  // The pins are laid out again when one travels.
  Dice({1});
  TapDie(1);
  Settle();
  ASSERT_TRUE(PinOf(1, 2).pinSelectable);
  TapPin(1, 2);
  Advance(1.0);
  ASSERT_EQ(PinOf(1, 2).pinPos, 3);
  // The rules still see both exactly on the field.
  EXPECT_EQ(PinOf(1, 1).pinPos, 10);
  EXPECT_EQ(PinOf(3, 1).pinPos, there);
  EXPECT_EQ(PinOf(1, 1).pin->localPosition, field);
  EXPECT_TRUE(BoardLayout::SameField(PinOf(3, 1).pin->localPosition, field));

  engine::Rect a = PinRect(1, 1), b = PinRect(3, 1);
  engine::Vec2 ca{a.x + a.width / 2, a.y + a.height / 2}, cb{b.x + b.width / 2, b.y + b.height / 2};
  EXPECT_GT((ca - cb).Magnitude(), a.width * 0.5f) << "drawn apart";
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  // Each rectangle's centre is still near the field and reaches its own pin.
  for (auto [seat, centre] : {std::pair{1, ca}, std::pair{3, cb}}) {
    engine::Vec2 at = engine::RectTransform::Of(*PinOf(seat, 1).pin).PivotPosition();
    EXPECT_LT((centre - at).Magnitude(), a.width) << "seat " << seat;
    engine::GameObject* hit = engine::UiInput::HitTest(*scene, centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(engine::UiInput::HandlerOf(*hit), PinOf(seat, 1).pinButton) << "seat " << seat;
  }

  // When one moves on, each stands in the middle of its own field again.
  Dice({1, 1});
  ASSERT_TRUE(host->RunUntil([&] { return PinOf(3, 1).pinPos == there + 1; }, 10.0));
  Settle();
  for (int seat : {1, 3}) {
    engine::Rect r = PinRect(seat, 1);
    engine::Vec2 at = engine::RectTransform::Of(*PinOf(seat, 1).pin).PivotPosition();
    EXPECT_NEAR(r.x + r.width / 2, at.x, 1e-3f) << "seat " << seat;
    EXPECT_NEAR(r.y + r.height / 2, at.y, 1e-3f) << "seat " << seat;
  }
}

}  // namespace
}  // namespace brisquel
