// Match set-up from the stored seat configuration, the hand-over of the die, leaving a match.
#include <gtest/gtest.h>

#include "app/EventManager.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rules/MatchFixture.h"
#include "shop/EquipmentManager.h"

namespace brisquel {
namespace {

// Fixture for set-up, hand-over and leaving. Its tests either write seat flags and call Launch(),
// or go straight into a running match with StartMatch().
class PlayersManagerTest : public testing::MatchFixture {
 protected:
  // Writes all four flags, with 0 for seats not listed, so no seat is left to its default. It has
  // to run before Launch(), which works from the stored values.
  void SeatsOn(std::initializer_list<int> on) {
    const char* keys[4] = {"PlayerOneIsOn", "PlayerTwoIsOn", "PlayerThreeIsOn", "PlayerFourIsOn"};
    for (int id = 1; id <= 4; ++id) {
      store.SetInt(keys[id - 1], std::find(on.begin(), on.end(), id) != on.end() ? 1 : 0);
    }
  }
  UIManager& Ui() { return *GameManager::instance->uiManager; }
};

// Only the on/off flags are stored beforehand. The avatar numbers and names read back below must
// therefore have been written by the launch itself.
TEST_F(PlayersManagerTest, AFreshStoreGetsTheSeatDefaultsWrittenBack) {
  SeatsOn({1, 3});
  Launch();
  EXPECT_EQ(store.GetInt("Player1"), 1);
  EXPECT_EQ(store.GetInt("Player2"), 18);
  EXPECT_EQ(store.GetInt("Player4"), 20);
  EXPECT_EQ(store.GetString("PlayerOneName"), "Player One");
  EXPECT_EQ(Players().defaultPlayerOneName, "Player One");
  EXPECT_TRUE(Players().playerOneName->text().empty()) << "the placeholder shows the default";
  EXPECT_FALSE(Players().playerOneName->readOnly);
  // The CPU seats' names are fixed: the field is filled in, read-only and not interactable. Seat
  // 1's field above stays editable.
  for (engine::InputField* robot : {Players().playerTwoName, Players().playerFourName}) {
    EXPECT_EQ(robot->text(), "AI Robot");
    EXPECT_TRUE(robot->readOnly);
    EXPECT_FALSE(robot->interactable);
  }
  EXPECT_TRUE(Players().playerOneToggle->isOn());
  EXPECT_FALSE(Players().playerTwoToggle->isOn());
  EXPECT_TRUE(Ui().playButton->activeSelf());
  // The mode is the number of seats switched on, so seats 1 and 3 give 2.
  EXPECT_EQ(PlayersManager::CURRENT_GAME_MODE, 2);
  EXPECT_TRUE(PlayersManager::soundReady);
  ASSERT_TRUE(Players().imageAvatar2->sprite);
  EXPECT_EQ(Players().imageAvatar2->sprite->path, "Avatars/18");
}

// A match needs at least two seats, so with one seat on there must be no way to start.
TEST_F(PlayersManagerTest, OnlyOneSeatOnHidesThePlayButton) {
  SeatsOn({1});
  Launch();
  EXPECT_FALSE(Ui().playButton->activeSelf());
  EXPECT_EQ(PlayersManager::CURRENT_GAME_MODE, 1);
}

// A stored name equal to the default counts as no name of its own: the input field stays empty,
// yet the seat shows "Player One" in the match. A different name such as "Ada" fills the field.
TEST_F(PlayersManagerTest, StoredNamesAndTheDefaultName) {
  SeatsOn({1, 3});
  store.SetString("PlayerOneName", "Player One");
  store.SetString("PlayerThreeName", "Ada");
  store.SetInt("Player3", 5);
  Launch();
  EXPECT_TRUE(Players().playerOneName->text().empty());
  EXPECT_EQ(Players().playerThreeName->text(), "Ada");
  GameManager::instance->uiManager->Play();
  Players().SetPlayers();
  EXPECT_EQ(Seat(1).playerName->text, "Player One");
  EXPECT_EQ(Seat(3).playerName->text, "Ada");
  // Seat 3 has a name other than "AI Robot" and is therefore expected to be played by a person.
  EXPECT_FALSE(Seat(3).isCPu);
}

TEST_F(PlayersManagerTest, SetPlayersStartsAMatchWithTheSeatsThatAreOn) {
  SeatsOn({2, 4});
  Launch();
  // Set to another value first, so that the -1 found below must have been written while the match
  // was starting.
  engine::Screen::sleepTimeout = 0;
  Ui().Play();
  Players().SetPlayers();
  EXPECT_EQ(PlayersManager::activePlayers, (std::vector<int>{2, 4}));
  EXPECT_FALSE(Seat(1).gameObject().activeSelf());
  EXPECT_TRUE(Seat(2).gameObject().activeSelf());
  // The avatar list counts from 0: index 0 belongs to seat 1, which is off, and index 3 to seat 4,
  // which is on.
  EXPECT_FALSE(Players().avatars[0]->activeSelf());
  EXPECT_TRUE(Players().avatars[3]->activeSelf());
  EXPECT_TRUE(Seat(2).isCPu);
  EXPECT_EQ(Seat(2).playerName->text, "AI Robot");
  EXPECT_TRUE(Ui().panelGame->activeSelf());
  EXPECT_FALSE(Ui().panelPlayers->activeSelf());
  EXPECT_TRUE(log.Contains("GAME START"));
  EXPECT_EQ(engine::Screen::sleepTimeout, -1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  host->RunFrames(1);
  EXPECT_FALSE(PinOf(1, 1).gameObject().activeInHierarchy()) << "seat 1 is not in play";
  EXPECT_TRUE(PinOf(2, 1).gameObject().activeInHierarchy());
}

TEST_F(PlayersManagerTest, FinishedSeatsAreSkippedAndTheCpuThrowsAfterItsStartWait) {
  StartMatch({1, 2, 3, 4}, {2, 3, 4});
  Dice({2, 2, 2});
  TapDie(1);
  Settle();
  Seat(2).PLAYER_FINISHED = true;
  Seat(3).PLAYER_FINISHED = true;
  // Asks for seat 2, but 2 and 3 are finished, so the die must end up with seat 4.
  Players().TriggerSwitchPlayer(2);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 4);
  EXPECT_TRUE(Seat(4).DiceShown());
  EXPECT_FALSE(Seat(1).DiceShown());
  int throws = Seat(4).tally.throws;
  // The CPU start wait is 0.75 s. At 0.7 s the die is still untouched, and at 0.8 s the throw has
  // begun and the die no longer takes taps.
  Advance(0.7);
  EXPECT_EQ(Seat(4).tally.throws, throws);
  EXPECT_TRUE(Seat(4).dice->interactable);
  Advance(0.1);
  EXPECT_FALSE(Seat(4).dice->interactable) << "its throw runs";
  // With one seat left unfinished the match ends instead.
  Seat(4).PLAYER_FINISHED = true;
  // Cancels seat 4's running throw, which could otherwise go on and disturb the hand-over that
  // follows.
  Seat(4).StopAllSteps();
  Players().TriggerSwitchPlayer(1);
  EXPECT_TRUE(Winners().winner->activeSelf());
  // Seat 1 is the only seat left unfinished, so it gets the last of the four places.
  EXPECT_EQ(Seat(1).PLACE, 4);
}

// The rounds share one match, so each starts from what the previous hand-over left. The first also
// marks a pin of the seat that receives the die, because that mark has to go too.
TEST_F(PlayersManagerTest, AHandOverTakesEveryMarkAndGlowAwayAndShowsOnlyTheNextDie) {
  StartMatch({1, 3});
  struct Case {
    int next;
    // Pins marked and the glow left on before the hand-over, as {seat, pin}.
    std::vector<std::pair<int, int>> marked;
    // The seat whose glow is switched on beforehand, or 0 for none.
    int glowing;
  };
  const Case cases[] = {{3, {{1, 2}, {1, 4}, {3, 1}}, 1}, {1, {{3, 3}}, 3}, {3, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("to seat " + std::to_string(c.next));
    for (auto [seat, k] : c.marked) PinOf(seat, k).selector->SetActive(true);
    if (c.glowing > 0) Seat(c.glowing).diceGlow->SetActive(true);
    Players().TriggerSwitchPlayer(c.next);
    for (int seat : {1, 3}) {
      for (int k = 1; k <= 4; ++k) EXPECT_FALSE(PinOf(seat, k).selector->activeSelf()) << k;
      EXPECT_EQ(Seat(seat).DiceShown(), seat == c.next) << "seat " << seat;
      EXPECT_EQ(Seat(seat).diceGlow->activeSelf(), seat == c.next) << "seat " << seat;
    }
  }
}

TEST_F(PlayersManagerTest, TurnOrderFollowsTheSeatsInPlay) {
  StartMatch({1, 2, 3, 4});
  struct Case {
    std::vector<int> order;
    int after, next;
  };
  // The order wraps at its end: after 4 in {1, 2, 3, 4} comes 1, and after 4 in {2, 3, 4} comes 2.
  // A seat missing from the order leads to its first entry, so after 2 in {1, 3} comes 1, not 3.
  const Case cases[] = {{{1, 2, 3, 4}, 4, 1}, {{1, 2, 3, 4}, 1, 2}, {{1, 3}, 3, 1},
                        {{1, 3}, 1, 3},       {{1, 3}, 2, 1},       {{2, 3, 4}, 4, 2}};
  for (const Case& c : cases) {
    PlayersManager::activePlayers = c.order;
    EXPECT_EQ(Seat(1).GetNextPlayer(c.after), c.next) << "after " << c.after;
  }
}

TEST_F(PlayersManagerTest, InACpuOnlyMatchNothingMovesUntilADieIsTapped) {
  StartMatch({1, 3}, {1, 3});
  // Thirty seconds is far beyond the 0.75 s CPU start wait, so a CPU seat that started by itself
  // would have thrown by now.
  Advance(30.0);
  EXPECT_EQ(Seat(1).tally.throws + Seat(3).tally.throws, 0);
  EXPECT_TRUE(MatchSettled(*scene));
  // Three 2s are seat 1's lost tries and the 3 is for seat 3. One tap is enough, because a CPU
  // seat makes its second and third tries unaided.
  Dice({2, 2, 2, 3});
  TapDie(1);
  Advance(8.0);
  EXPECT_EQ(Seat(1).tally.throws, 3);
  EXPECT_GE(Seat(3).tally.throws, 1) << "the CPU plays on by itself";
}

TEST_F(PlayersManagerTest, LeavingAMatchCancelsThePendingCpuStep) {
  StartMatch({1, 3}, {3});
  Dice({2, 2, 2, 3});
  TapDie(1);
  Settle();
  TapDie(1);
  Settle();
  // No Settle() after this third tap: it would play seat 3's tries to their end, and no pending
  // step would be left to cancel.
  TapDie(1);
  // Seat 3's first try is done and its next one is pending.
  ASSERT_TRUE(host->RunUntil([this] { return Seat(3).tally.throws == 1; }, 10.0));
  Advance(0.1);
  ASSERT_EQ(Seat(3).PendingSteps(), 1u);
  // Leaving has two stages. LeaveGame() only freezes time, so the pending step stays but cannot
  // run; LeavedGame() then removes it. The second wait of 5 s shows that nothing was merely
  // postponed.
  Ui().LeaveGame();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  Advance(5.0);
  EXPECT_EQ(Seat(3).tally.throws, 1) << "the board is frozen";
  Ui().LeavedGame();
  EXPECT_EQ(Seat(3).PendingSteps(), 0u);
  EXPECT_EQ(Seat(3).SIX_ROLLS_COUNT, 0);
  Advance(5.0);
  EXPECT_EQ(Seat(3).tally.throws, 1);
  EXPECT_TRUE(Ui().panelPlayers->activeSelf());
}

TEST_F(PlayersManagerTest, LeavingAroundTheHandOverAfterTheTriesStartsNothingOnAHiddenSeat) {
  // Seat 1 loses its third try at 0.55 s; the turn passes a second later and seat 3's CPU start
  // waits 0.75 s more. Leave at every moment of that.
  for (double leaveAt = 0.0; leaveAt <= 2.5; leaveAt += 0.25) {
    StartMatch({1, 3}, {3});
    Dice({2, 2, 2});
    TapDie(1);
    Settle();
    TapDie(1);
    Settle();
    TapDie(1);
    Advance(leaveAt);
    Ui().LeaveGame();
    Ui().LeavedGame();
    EXPECT_EQ(Players().PendingSteps(), 0u) << "left at " << leaveAt;
    EXPECT_TRUE(MatchSettled(*scene)) << "left at " << leaveAt;
    Advance(5.0);
    EXPECT_EQ(Seat(3).tally.throws, 0) << "left at " << leaveAt;
    // A step that failed to start would leave the throw count at 0 as well, so the log is searched
    // for errors too.
    for (const auto& line : log.All()) {
      EXPECT_NE(line.level, engine::Log::Level::Error) << line.text << ", left at " << leaveAt;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(PlayersManagerTest, LeavingStopsThePinsThatTravel) {
  // Seat 1's pin moves 3 fields onto seat 3's pin, which then goes home: leave during either.
  for (bool striking : {false, true}) {
    StartMatch({1, 3}, {3});
    Put(1, 1, 10);
    Put(3, 1, 33);  // track field 13
    PlayersManager::AUTO_MOVE = 1;
    Dice({3});
    TapDie(1);
    // The pin that should be under way when the match is left: the struck pin of seat 3 on its way
    // home, or the moving pin of seat 1.
    Pin& leaving = striking ? PinOf(3, 1) : PinOf(1, 1);
    ASSERT_TRUE(host->RunUntil([&] { return leaving.goHome || leaving.move; }, 5.0));
    // A little way into the movement. The ASSERT after it makes sure the pin really is travelling,
    // or else the later checks would pass without showing anything.
    Advance(0.1);
    ASSERT_TRUE(leaving.Travelling());
    Ui().LeaveGame();
    Ui().LeavedGame();
    for (const Pin* p : PlayersManager::allPins) {
      EXPECT_FALSE(p->Travelling()) << (striking ? "while striking" : "while moving");
    }
    EXPECT_TRUE(host->RunUntil([this] { return MatchSettled(*scene); }, 10.0));
    // The next match starts from the yards as usual.
    Players().SetPlayers();
    host->RunFrames(1);
    EXPECT_TRUE(PinOf(1, 1).pinAtYard);
    EXPECT_TRUE(PinOf(3, 1).pinAtYard);
    TearDown();
    SetUp();
  }
}

TEST_F(PlayersManagerTest, FlashSpeedOffOffersTheVideoAgainWhenACpuSeatPlays) {
  StartMatch({1, 3}, {3});
  // The offer is tested with a reward video ready and a CPU seat in the match.
  AdsManager::rewardVideoReady = true;
  EventManager::TriggerFlashSpeedOff();
  EXPECT_TRUE(Ui().buttonFlashVideo->activeSelf());
  EXPECT_TRUE(PlayersManager::LOAD_FLASH_VIDEO);
}

TEST_F(PlayersManagerTest, PinAvatarsCopyTheSeatsAvatarOrShowTheNeutralPicture) {
  StartMatch({1, 3});
  Players().SetPinAvatars(3);
  for (int k = 0; k < 4; ++k) {
    // The pictures lie four to a seat, at 4 * (seat - 1) + k. Seat 3 therefore has 8 to 11, and
    // index 9 further down is its second pin.
    engine::Image* image = Players().pinAvatars[static_cast<std::size_t>(8 + k)];
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->path, "Avatars/3");
  }
  Players().ClearPinAvatars();
  EXPECT_EQ(Players().pinAvatars[8]->sprite->path, "Sprites/defaultAvatar");
  // With the avatar pin design a newly chosen avatar goes onto the pins at once.
  EquipmentManager::activePin = EquipmentManager::kAvatarPinDesign;
  // One call has to update two places: the pins, because the avatar design is active, and the
  // seat's own avatar picture.
  Seat(3).SetAvatar(engine::Resources::LoadSprite("Avatars/7"));
  EXPECT_EQ(Players().pinAvatars[9]->sprite->path, "Avatars/7");
  EXPECT_EQ(Seat(3).avatarMode->sprite->path, "Avatars/7");
}

}  // namespace
}  // namespace brisquel
