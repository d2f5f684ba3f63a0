#include "board/effects/FlashBoard.h"

#include <array>
#include <cmath>
#include <vector>

#include "app/EventManager.h"
#include "board/TableRotate.h"
#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/EffectsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "rules/Player.h"

namespace brisquel::effectstest {
namespace {

constexpr int kNone = -1;
constexpr int kFlash = 9;

/// A picture shown by a board's image, and when it appeared (seconds after the event).
struct Shown {
  int picture;
  double at;
};

float Normalized(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

// Four seats, each with its lightning image. A seat is a real Player on an object that never
// wakes; the lightning reads only whether the CPU plays it and whether it has finished.
struct FlashBoardTest : EffectsTest {
  struct Side {
    Player* seat = nullptr;
    FlashBoard* board = nullptr;
    engine::Image* image = nullptr;
    std::vector<Shown> shown;
  };

  void Build(std::array<bool, 4> cpu, std::array<bool, 4> finished) {
    frames = LightningFrames();
    flash = FlashPicture();
    for (auto& f : frames) ASSERT_TRUE(f) << "the lightning frames must be built into the assets";
    ASSERT_TRUE(flash);
    for (std::size_t i = 0; i < 4; ++i) {
      Side& s = sides[i];
      s.seat = &Object("player" + std::to_string(i + 1), nullptr, false).AddComponent<Player>();
      s.seat->playerId = static_cast<int>(i) + 1;
      s.seat->PlayerIsCpu(cpu[i]);
      s.seat->PLAYER_FINISHED = finished[i];
      engine::GameObject& side = Object("flashBoard" + std::to_string(i + 1));
      s.image = &Object("lightning", &side).AddComponent<engine::Image>();
      s.board = &side.AddComponent<FlashBoard>();
      s.board->player = s.seat;
      s.board->flashSprite = s.image;
      s.board->frames = frames;
      s.board->flash = flash;
    }
    Open();
  }

  int Picture(const Side& s) const {
    if (!s.image->sprite) return kNone;
    if (s.image->sprite == flash) return kFlash;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      if (s.image->sprite == frames[k]) return static_cast<int>(k);
    }
    return -2;
  }

  // Raises the event and watches every board's picture for `seconds`, frame by frame.
  void RaiseAndWatch(void (*raise)(), double seconds) {
    double start = engine::Time::time;
    for (Side& s : sides) s.shown = {{Picture(s), 0.0}};
    auto look = [&] {
      for (Side& s : sides) {
        int p = Picture(s);
        if (p != s.shown.back().picture) s.shown.push_back({p, engine::Time::time - start});
      }
    };
    raise();
    look();
    for (long f = std::lround(seconds / kFrame); f > 0; --f) {
      host.RunFrames(1);
      look();
    }
  }

  static std::vector<int> Pictures(const Side& s) {
    std::vector<int> out;
    for (auto& e : s.shown) out.push_back(e.picture);
    return out;
  }

  // Each picture after the first came up on its 0.08 s mark, at the first frame after it.
  static void ExpectOnSchedule(const Side& s) {
    for (std::size_t k = 1; k < s.shown.size(); ++k) {
      double mark = 0.08 * static_cast<double>(k - 1);
      EXPECT_GE(s.shown[k].at, mark - 1e-6) << "picture " << k;
      EXPECT_LT(s.shown[k].at, mark + kFrame + 1e-6) << "picture " << k;
    }
  }

  std::array<engine::Handle<engine::Sprite>, 9> frames{};
  engine::Handle<engine::Sprite> flash;
  std::array<Side, 4> sides;
};

const std::vector<int> kGrowIn = {kNone, 8, 7, 6, 5, 4, 3, 2, 1, kFlash};
const std::vector<int> kFadeOut = {kFlash, 0, 1, 2, 3, 4, 5, 6, 7, 8, kNone};

TEST_F(FlashBoardTest, OnlyCpuSeatsStillPlayingFlashAndKeepTheLightning) {
  // A person, two CPU seats in play and a CPU seat that has already finished.
  Build({false, true, true, true}, {false, false, true, false});
  RaiseAndWatch(EventManager::TriggerFlashSpeedOn, 2.0);
  for (std::size_t i : {1u, 3u}) {
    EXPECT_EQ(Pictures(sides[i]), kGrowIn) << "seat " << i + 1;
    ExpectOnSchedule(sides[i]);
    EXPECT_EQ(sides[i].image->color, (engine::Color{1, 1, 1, 1}));
  }
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(Pictures(sides[i]), std::vector<int>{kNone}) << "seat " << i + 1;
    EXPECT_EQ(sides[i].image->color.a, 0.0f);
  }

  // Seat 4 finishes while flash speed is on; when it ends, only seat 2 still has lightning to
  // fade out.
  sides[3].seat->PLAYER_FINISHED = true;
  RaiseAndWatch(EventManager::TriggerFlashSpeedOff, 2.0);
  EXPECT_EQ(Pictures(sides[1]), kFadeOut);
  ExpectOnSchedule(sides[1]);
  EXPECT_EQ(Pictures(sides[3]), (std::vector<int>{kFlash, kNone}));
  EXPECT_EQ(sides[3].shown[1].at, 0.0) << "cleared at once";
  for (const Side& s : sides) EXPECT_EQ(s.image->color.a, 0.0f);
  for (std::size_t i : {0u, 2u}) EXPECT_EQ(Pictures(sides[i]), std::vector<int>{kNone});
}

TEST_F(FlashBoardTest, AnEventCutsTheRunningSequenceShort) {
  Build({true, true, true, true}, {false, false, false, false});
  RaiseAndWatch(EventManager::TriggerFlashSpeedOn, 0.3);
  ASSERT_NE(Pictures(sides[0]).back(), kFlash);
  RaiseAndWatch(EventManager::TriggerFlashSpeedOff, 2.0);
  std::vector<int> fade = Pictures(sides[0]);
  fade.erase(fade.begin());
  EXPECT_EQ(fade, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, kNone}))
      << "the growing bolt must not come back, nor leave its lasting picture";
  EXPECT_EQ(sides[0].board->DIRECTION, FlashBoard::kSwitchingOff);
}

TEST_F(FlashBoardTest, ListensOnlyWhileShown) {
  Build({true, true, true, true}, {false, false, false, false});
  ASSERT_EQ(EventManager::onFlashSpeedOn.Count(), 4u);
  ASSERT_EQ(EventManager::onFlashSpeedOff.Count(), 4u);

  sides[1].board->gameObject().SetActive(false);
  EXPECT_EQ(EventManager::onFlashSpeedOn.Count(), 3u);
  EXPECT_EQ(EventManager::onFlashSpeedOff.Count(), 3u);
  RaiseAndWatch(EventManager::TriggerFlashSpeedOn, 0.2);
  EXPECT_EQ(Pictures(sides[1]), std::vector<int>{kNone});

  // Hidden halfway through its sequence, a board comes back blank and stays so.
  sides[2].board->gameObject().SetActive(false);
  host.Advance(1.0);
  sides[2].board->gameObject().SetActive(true);
  EXPECT_EQ(Picture(sides[2]), kNone);
  EXPECT_EQ(sides[2].image->color.a, 0.0f);
  host.Advance(1.0);
  EXPECT_EQ(Picture(sides[2]), kNone);
  EXPECT_EQ(Picture(sides[0]), kFlash);
  EXPECT_EQ(EventManager::onFlashSpeedOn.Count(), 3u);
}

// The lightning must line up with the board at every step: its turn is the one the board's
// own state ends at.
TEST_F(FlashBoardTest, LightningTakesTheBoardsOrientation) {
  engine::GameObject& boardObject = Object("board");
  auto& boardAnim = boardObject.AddComponent<engine::Animator>();
  AddTableStates(boardAnim);
  Build({true, true, true, true}, {false, false, false, false});
  for (int step = 0; step < 4; ++step) {
    boardAnim.Play(TableRotate::TableState(step));
    host.Advance(1.0);
    TableRotate::step = step;
    RaiseAndWatch(EventManager::TriggerFlashSpeedOn, 0.1);
    for (const Side& s : sides) {
      EXPECT_FLOAT_EQ(Normalized(s.image->gameObject().localRotation),
                      Normalized(boardObject.localRotation))
          << "step " << step;
    }
  }
  TableRotate::step = 2;
  RaiseAndWatch(EventManager::TriggerFlashSpeedOff, 0.1);
  EXPECT_FLOAT_EQ(Normalized(sides[0].image->gameObject().localRotation), 180.0f);
}

}  // namespace
}  // namespace brisquel::effectstest
