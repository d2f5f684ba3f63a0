// The ring that marks the seat whose turn it is.
#include "board/TurnMarker.h"

#include <gtest/gtest.h>

#include "board/SeatColors.h"
#include "board/effects/BoardClips.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

class TurnMarkerTest : public testing::MatchFixture {
 protected:
  TurnMarker& Marker() {
    // Found while the board shows, and kept for when it is hidden.
    if (!marker) marker = scene->FindObjectOfType<TurnMarker>();
    return *marker;
  }
  engine::GameObject& Ring(int seat) { return *Marker().rings[static_cast<std::size_t>(seat - 1)]; }
  /// The seats whose ring shows.
  std::vector<int> Shown() {
    std::vector<int> seats;
    for (int s = 1; s <= 4; ++s) {
      if (Ring(s).activeInHierarchy()) seats.push_back(s);
    }
    return seats;
  }
  /// The person on seat 1, all pins in the yard and one try thrown, throws ones until the turn
  /// passes.
  void PassTheTurn() {
    for (int tries = 0; tries < 2; ++tries) {
      Dice({1});
      TapDie(1);
      Advance(0.7);
    }
    Advance(1.1);
    ASSERT_NE(PlayersManager::ACTIVE_PLAYER, 1);
  }
  static engine::Color Opaque(engine::Color c) { return {c.r, c.g, c.b, 1.0f}; }
  TurnMarker* marker = nullptr;
};

TEST_F(TurnMarkerTest, TheRingFollowsTheTurnFromTheFirstThrowForPersonsAndCpuSeats) {
  StartMatch({1, 3}, {3});
  EXPECT_EQ(Shown(), std::vector<int>{}) << "before the first throw any seat may begin";
  Dice({1});
  TapDie(1);
  EXPECT_EQ(Shown(), std::vector<int>{1});
  Advance(0.7);
  PassTheTurn();
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 3);
  EXPECT_EQ(Shown(), std::vector<int>{3}) << "the CPU seat's turn is marked too";
  EXPECT_EQ(Marker().ShownSeat(), 3);
  // Each ring wears its seat's colour.
  for (int seat : {1, 3}) {
    EXPECT_EQ(Opaque(Ring(seat).GetComponent<engine::Image>()->color), SeatColor(seat));
  }
  // The CPU throws ones and hands the turn back.
  Dice({1, 1, 1});
  ASSERT_TRUE(host->RunUntil([] { return PlayersManager::ACTIVE_PLAYER == 1; }, 20.0));
  EXPECT_EQ(Shown(), std::vector<int>{1});
}

TEST_F(TurnMarkerTest, TheFirstTapOnACpuSeatsDieMarksThatSeat) {
  StartMatch({1, 3}, {3});
  Dice({1});
  TapDie(3);
  EXPECT_EQ(Shown(), std::vector<int>{3});
}

TEST_F(TurnMarkerTest, TheRingGoesWhenTheMatchEndsOrIsLeft) {
  StartMatch({1, 3}, {3});
  Marker();
  Park(1, 2, 43);
  Park(1, 3, 42);
  Park(1, 4, 41);
  Put(1, 1, 39);
  PlayersManager::AUTO_MOVE = 1;
  Dice({1});
  TapDie(1);
  ASSERT_TRUE(host->RunUntil([this] { return Winners().winner->activeSelf(); }, 20.0));
  EXPECT_EQ(Shown(), std::vector<int>{});

  // A new match starts unmarked; leaving it mid-turn takes the ring away.
  GameManager::instance->uiManager->PlayAgainClicked();
  host->RunFrames(2);
  EXPECT_EQ(Shown(), std::vector<int>{});
  Dice({1});
  TapDie(1);
  ASSERT_EQ(Shown(), std::vector<int>{1});
  GameManager::instance->uiManager->LeavedGame();
  host->RunFrames(1);
  EXPECT_EQ(Marker().ShownSeat(), 0);
  EXPECT_FALSE(Ring(1).activeSelf());
}

TEST_F(TurnMarkerTest, AMarkerSwitchedOffShowsNoRingWhoeverTapsADie) {
  StartMatch({1, 3}, {3});
  Dice({1});
  TapDie(1);
  ASSERT_EQ(Shown(), std::vector<int>{1});
  Marker().SetEnabled(false);
  EXPECT_EQ(Shown(), std::vector<int>{});
  // The first tap of the next match refreshes the marker through the die itself.
  GameManager::instance->uiManager->PlayAgainClicked();
  host->RunFrames(2);
  Dice({1});
  TapDie(1);
  EXPECT_EQ(Shown(), std::vector<int>{});
  Marker().SetEnabled(true);
  EXPECT_EQ(Shown(), std::vector<int>{1}) << "switched on again, it marks the turn at once";
}

TEST_F(TurnMarkerTest, ThePulseBeatsWhenTheRingArrivesThenRestsWithoutFrames) {
  StartMatch({1, 3}, {3});
  Dice({1});
  TapDie(1);
  auto* anim = Ring(1).GetComponent<engine::Animator>();
  EXPECT_EQ(anim->currentState(), kTurnMarkerPulseState);
  EXPECT_TRUE(anim->IsPlaying());
  Advance(kTurnMarkerBeatSeconds * kTurnMarkerBeats + 0.1);
  EXPECT_FALSE(anim->NeedsFrames());
  EXPECT_EQ(Ring(1).localScale, (engine::Vec2{1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(Ring(1).GetComponent<engine::Image>()->color.a, 1.0f);
  // The hidden rings' animators are not even active.
  for (int seat : {2, 3, 4}) {
    EXPECT_FALSE(Ring(seat).GetComponent<engine::Animator>()->isActiveAndEnabled());
  }
}

}  // namespace
}  // namespace brisquel
