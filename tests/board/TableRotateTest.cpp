// The home seat and the board's quarter turns, and the corners turned by hand.
#include "board/TableRotate.h"

#include <gtest/gtest.h>

#include "board/AvatarController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

// Exercises the board's quarter turns through a full match fixture: the static step, the one home
// seat that follows from it, the avatars' places, and the corners that a tap turns separately.
// Each test starts a match, turns the board or taps a corner, then reads the result from the
// scene, the log and the store. The step is static, while its stored copy is read when the board
// opens, so stored values must be set before StartMatch.
class TableRotateTest : public testing::MatchFixture {
 protected:
  TableRotate& Table() { return *scene->FindObjectOfType<TableRotate>(); }
  UIManager& Ui() { return *GameManager::instance->uiManager; }
  // Scans all four seats instead of stopping at the first, so a second home seat fails the test.
  // Returns 0 if no seat is home.
  int HomeSeat() {
    int home = 0;
    for (int id = 1; id <= 4; ++id) {
      if (Seat(id).HOME_PLAYER) {
        EXPECT_EQ(home, 0) << "two home seats";
        home = id;
      }
    }
    return home;
  }
  engine::GameObject& Marker() { return *Table().you; }
};

TEST_F(TableRotateTest, AFreshInstallHasSeatOneAtHome) {
  StartMatch({1, 3});
  EXPECT_EQ(TableRotate::step, 0);
  EXPECT_EQ(HomeSeat(), 1);
  EXPECT_TRUE(WinnerManager::youActive);
  EXPECT_TRUE(log.Contains("YOU = BLUE"));
  EXPECT_EQ(Table().anim->currentState(), "TableTo360");
  EXPECT_EQ(Marker().parent(), Table().avatarRotate1);
  for (int id = 1; id <= 4; ++id) EXPECT_TRUE(Seat(id).dice->interactable);
}

TEST_F(TableRotateTest, EachTapTurnsTheBoardAQuarterAndMovesTheHomeSeat) {
  StartMatch({1, 2, 3, 4});
  struct Step {
    int step, home;
    const char* colour;
    const char* state;
  };
  // The home seat counts down as the step goes up: it is the seat j for which (j - 1 + step) mod 4
  // is 0, so step 1 gives seat 4. The fourth turn wraps the step from 3 to 0.
  const Step turns[] = {{1, 4, "YELLOW", "TableTo90"},
                        {2, 3, "GREEN", "TableTo180"},
                        {3, 2, "RED", "TableTo270"},
                        {0, 1, "BLUE", "TableTo360"}};
  auto avatars = Table().Avatars();
  for (const Step& t : turns) {
    // Takes out the earlier lines, so the matches below come from this turn.
    log.Take();
    Table().SwitchPlayers();
    EXPECT_EQ(TableRotate::step, t.step);
    EXPECT_EQ(HomeSeat(), t.home);
    EXPECT_TRUE(log.Contains(std::string("YOU = ") + t.colour));
    EXPECT_TRUE(log.Contains("STEP " + std::to_string(t.step)));
    EXPECT_EQ(Table().anim->currentState(), t.state);
    // Seat j sits in screen slot ((j - 1 + step) mod 4) + 1; the home seat in slot 1.
    for (int j = 1; j <= 4; ++j) {
      // Zero-based here: at step 1, seat 4 gives (3 + 1) % 4 = 0, the home slot, and seat 1 gives
      // 1.
      auto slot = static_cast<std::size_t>((j - 1 + t.step) % 4);
      engine::Vec2 at = avatars[static_cast<std::size_t>(j - 1)]->localPosition;
      EXPECT_NEAR(at.x, Table().playerAvatar[slot].x, 1e-3) << "seat " << j;
      EXPECT_NEAR(at.y, Table().playerAvatar[slot].y, 1e-3) << "seat " << j;
    }
    // Corners are indexed by seat, not by screen slot, so the marker changes parent with every
    // turn.
    EXPECT_EQ(Marker().parent(), Table().Corners()[static_cast<std::size_t>(t.home - 1)]);
    host->RunFrames(40);
  }
}

TEST_F(TableRotateTest, AHomeSeatNotInPlayEarnsNothing) {
  StartMatch({2, 3}, {2, 3});
  EXPECT_EQ(HomeSeat(), 1);
  EXPECT_FALSE(WinnerManager::youActive);
  // Two turns take the home seat from 1 through 4, which is not in play, to 3, which is.
  Table().SwitchPlayers();
  Table().SwitchPlayers();
  EXPECT_EQ(HomeSeat(), 3);
  EXPECT_TRUE(WinnerManager::youActive);
}

TEST_F(TableRotateTest, TheStepAndCornersAreRestoredAndStoredWhenTheBoardCloses) {
  store.SetInt("TableStep", 2);
  store.SetInt("Avatar3state", 1);
  StartMatch({1, 3});
  EXPECT_EQ(HomeSeat(), 3);
  EXPECT_EQ(AvatarController::avatar3state, 1);
  // The animators are indexed from zero, so index 2 is seat 3.
  EXPECT_EQ(Table().avatarAnimator[2]->currentState(), "AvatarTo90");
  EXPECT_FALSE(Table().avatarAnimator[1]->enabled()) << "seat 2 is not in play";
  Table().SwitchPlayers();
  EXPECT_EQ(AvatarController::avatar3state, 0) << "a board turn sets the corners upright";
  // Upright is reached as a full turn of -360, and the raw value is compared, so 0 would fail
  // here.
  EXPECT_FLOAT_EQ(Table().player3Avatar->localRotation, -360.0f);
  EXPECT_EQ(store.GetInt("TableStep"), 2) << "stored only when the board closes";
  Ui().LeaveGame();
  Ui().LeavedGame();
  EXPECT_EQ(store.GetInt("TableStep"), 3);
  EXPECT_EQ(store.GetInt("Avatar3state"), 0);
}

// A stored step outside the four quarter turns (a damaged store) reads as the unturned board,
// so a seat is still the home seat.
TEST_F(TableRotateTest, AStepOutsideTheTableReadsAsTheUnturnedBoard) {
  // Wrapping 7 modulo 4 would give step 3 and home seat 2; the test demands step 0 instead.
  store.SetInt("TableStep", 7);
  StartMatch({1, 3});
  EXPECT_EQ(TableRotate::step, 0);
  EXPECT_EQ(HomeSeat(), 1);
  Table().SwitchPlayers();
  EXPECT_EQ(TableRotate::step, 1);
  EXPECT_NE(HomeSeat(), 0);
}

TEST_F(TableRotateTest, TurningACornerByHandTurnsItsBadgeAndHidesTheRotateButton) {
  StartMatch({1, 3});
  host->RunFrames(40);
  engine::GameObject* rotate = Seat(1).rotateTable;
  ASSERT_TRUE(rotate->activeSelf()) << "the turns played when the board opens leave it alone";
  EXPECT_EQ(TapDie(1), engine::UiResult::Done);
  // Starts over with a fresh match, because the throw above already hides the rotate button.
  // GoogleTest's own SetUp and TearDown surround the body, so this order keeps the calls paired.
  TearDown();
  SetUp();
  StartMatch({1, 3});
  host->RunFrames(40);
  ASSERT_TRUE(Seat(3).rotateTable->activeSelf());
  EXPECT_EQ(Tap(Table().player3Avatar), engine::UiResult::Done);
  EXPECT_EQ(AvatarController::avatar3state, 1);
  // A corner's state is stored at the tap, unlike the table step, which waits for the board to
  // close.
  EXPECT_EQ(store.GetInt("Avatar3state"), 1);
  EXPECT_FALSE(Table().player3Avatar->GetComponent<engine::Button>()->interactable)
      << "locked while it turns";
  EXPECT_FALSE(Seat(3).rotateTable->activeSelf());
  host->RunFrames(40);
  EXPECT_TRUE(Table().player3Avatar->GetComponent<engine::Button>()->interactable);
  EXPECT_NEAR(Seat(3).win->Rotation(), Table().player3Avatar->Rotation(), 1e-3);
  EXPECT_NEAR(Table().player3Avatar->Rotation(), -90.0f, 1e-3);
}

TEST_F(TableRotateTest, TheFirstThrowHidesTheRotateButton) {
  StartMatch({1, 3});
  Dice({3});
  TapDie(1);
  EXPECT_FALSE(Seat(1).rotateTable->activeSelf());
}

}  // namespace
}  // namespace brisquel
