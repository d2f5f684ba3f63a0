// Places, coin awards, the winner panel and the home seat's statistics, for 2, 3 and 4 seats.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "app/AudioManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/LocalStats.h"
#include "rules/MatchFixture.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {
namespace {

// Shared ground for the tests about places: helpers that put a seat one throw from home, play a
// match out, and read places and logged events.
class PlacesTest : public testing::MatchFixture {
 protected:
  // The logged events are reached through static calls and so outlive a fixture. The reset follows
  // the base set-up, so that Logged() does not find events of an earlier test.
  void SetUp() override {
    MatchFixture::SetUp();
    RemoteServicesManager::ResetStatics();
  }
  /// Three pins parked and one on 39: a throw of 1 brings the seat home.
  void NearlyHome(int seat) {
    // The home fields are 40 to 43, and filling 43, 42 and 41 leaves only 40 open. Pin 1 on 39
    // therefore needs exactly a 1: 39 + 1 = 40.
    Park(seat, 2, 43);
    Park(seat, 3, 42);
    Park(seat, 4, 41);
    Put(seat, 1, 39);
  }
  bool Logged(const std::string& event) {
    const auto& all = RemoteServicesManager::LoggedEvents();
    return std::find(all.begin(), all.end(), event) != all.end();
  }
  // Automatic moving lets a person's pin go without a tap, so the match can run to the winner
  // panel unattended. A failed ASSERT here leaves only this helper; the calling test goes on with
  // its own checks.
  void PlayToTheEnd() {
    PlayersManager::AUTO_MOVE = 1;
    ASSERT_TRUE(host->RunUntil([this] { return Winners().winner->activeSelf(); }, 60.0))
        << "the match did not end";
  }
  int Place(int seat) { return Seat(seat).PLACE; }
};

// Seats 1, 2 and 3 each need one throw of 1, so three dice decide everything. Once they are home
// only seat 4 is unfinished, and it gets place 4 without a throw.
TEST_F(PlacesTest, HomePersonFirstOfFourWinsCoinsTheCrownAndAStatistic) {
  StartMatch({1, 2, 3, 4}, {2, 3, 4});
  for (int seat : {1, 2, 3}) NearlyHome(seat);
  Dice({1, 1, 1});
  PlayersManager::AUTO_MOVE = 1;
  TapDie(1);
  // Stops at the moment seat 1 finishes, not at the end of the match, so the checks below show
  // that payment does not wait for the other seats.
  ASSERT_TRUE(host->RunUntil([this] { return Seat(1).PLAYER_FINISHED; }, 10.0));
  // Paid and stored the moment the seat finishes.
  EXPECT_EQ(GameManager::coins, 100);
  EXPECT_EQ(store.GetInt("Coins"), 100);
  EXPECT_EQ(LocalStats::WIN, 1);
  EXPECT_TRUE(Logged("HOME_PLAYER_WIN"));
  EXPECT_EQ(GameManager::instance->rateCounter, 1);
  PlayToTheEnd();
  EXPECT_EQ(Place(2), 2);
  EXPECT_EQ(Place(3), 3);
  EXPECT_EQ(Place(4), 4);
  EXPECT_EQ(LocalStats::LOSE, 0);
  EXPECT_TRUE(Winners().imageCrown->activeSelf());
  EXPECT_FALSE(Winners().imageTrophy->activeSelf());
  EXPECT_EQ(Winners().winnerNameCrown->text, "Player One");
  // The count-up: a coin a frame, then the coins sound.
  EXPECT_TRUE(UIManager::animateCoins);
  // Drops the sounds heard so far, so that the count further down covers only the count-up.
  Sounds();
  // At a coin a frame, 99 frames show 99 of the 100 coins and the flag is still set. Two more
  // frames cover the last coin and the end of the animation.
  host->RunFrames(99);
  EXPECT_TRUE(UIManager::animateCoins);
  EXPECT_EQ(GameManager::instance->uiManager->textCoinsGame->text, "99");
  host->RunFrames(2);
  EXPECT_FALSE(UIManager::animateCoins);
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_COINS_PURCHASED), 1);
  for (int seat = 1; seat <= 4; ++seat) EXPECT_TRUE(Seat(seat).win->activeSelf());
}

// Seat 3's die is tapped first, so the CPU seat gets home before the home person has thrown. With
// two seats that already ends the match, and one die value is enough.
TEST_F(PlacesTest, HomePersonSecondOfTwoLosesAndEarnsNothing) {
  StartMatch({1, 3}, {3});
  NearlyHome(3);
  Dice({1});
  TapDie(3);
  PlayToTheEnd();
  EXPECT_EQ(Place(3), 1);
  EXPECT_EQ(Place(1), 2);
  EXPECT_EQ(GameManager::coins, 0);
  EXPECT_EQ(LocalStats::LOSE, 1);
  EXPECT_EQ(LocalStats::WIN, 0);
  EXPECT_TRUE(Logged("HOME_PLAYER_LOSE"));
  EXPECT_EQ(store.GetInt("LOSE"), 1);
  // A CPU seat won: the trophy, with its name and colours.
  EXPECT_TRUE(Winners().imageTrophy->activeSelf());
  EXPECT_FALSE(Winners().imageCrown->activeSelf());
  EXPECT_EQ(Winners().winnerNameTrophy->text, "AI Robot");
  engine::Color green{57.0f / 255.0f, 170.0f / 255.0f, 63.0f / 255.0f, 1.0f};
  EXPECT_EQ(Winners().ribbonTrophy->color, green);
  EXPECT_EQ(Winners().winnerPlaceTrophy->color, green);
  // Second of two is awarded 0 coins, so the count-up flag has to drop within two frames instead
  // of staying set.
  host->RunFrames(2);
  EXPECT_FALSE(UIManager::animateCoins) << "nothing to count";
}

// Seat 2 opens, so the home seat comes last in the round. Seat 3 has nothing on the board and uses
// up three 1s as lost tries, which makes five dice: 1 + 3 + 1.
TEST_F(PlacesTest, HomePersonSecondOfThreeEarnsFiftyAndNoStatistic) {
  StartMatch({1, 2, 3}, {2, 3});
  NearlyHome(2);
  NearlyHome(1);
  Dice({1, 1, 1, 1, 1});  // seat 2 home, seat 3's three tries, seat 1 home
  PlayersManager::AUTO_MOVE = 1;
  TapDie(2);
  Settle();
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(Place(2), 1);
  EXPECT_EQ(Place(1), 2);
  EXPECT_EQ(Place(3), 3);
  EXPECT_EQ(GameManager::coins, 50);
  // The event and the counters follow different rules: second of three is logged as a loss, yet
  // neither WIN nor LOSE grows. Second of two raises LOSE as well.
  EXPECT_EQ(LocalStats::WIN, 0);
  EXPECT_EQ(LocalStats::LOSE, 0);
  EXPECT_TRUE(Logged("HOME_PLAYER_LOSE"));
}

// Six dice are needed: one each for seats 2 and 3, three for seat 4's lost tries and one for seat
// 1, which then takes third place.
TEST_F(PlacesTest, HomePersonThirdOfFourEarnsTwenty) {
  StartMatch({1, 2, 3, 4}, {2, 3, 4});
  for (int seat : {1, 2, 3}) NearlyHome(seat);
  Dice({1, 1, 1, 1, 1, 1});  // seats 2 and 3 home, seat 4's tries, seat 1 home
  PlayersManager::AUTO_MOVE = 1;
  TapDie(2);
  Settle();
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(Place(1), 3);
  EXPECT_EQ(Place(4), 4);
  EXPECT_EQ(GameManager::coins, 20);
  EXPECT_EQ(LocalStats::WIN, 0);
  EXPECT_EQ(LocalStats::LOSE, 0);
}

// No CPU seats are given here. The award goes out as usual, but neither the win event nor the lose
// event may appear.
TEST_F(PlacesTest, WithTwoPersonsTheCoinsArePaidButNoEventIsLogged) {
  StartMatch({1, 3});
  NearlyHome(1);
  Dice({1});
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(GameManager::coins, 100);
  EXPECT_FALSE(Logged("HOME_PLAYER_WIN"));
  EXPECT_FALSE(Logged("HOME_PLAYER_LOSE"));
}

TEST_F(PlacesTest, AHomeSeatPlayedByTheCpuWinsTheCrownAndTheStatisticButNoCoins) {
  // Stored before the match starts, so that the match opens with a balance of 500 and an unwanted
  // award would show up as 600.
  store.SetInt("Coins", 500);
  StartMatch({1, 3}, {1, 3});
  NearlyHome(1);
  Dice({1});
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(GameManager::coins, 500);
  EXPECT_EQ(LocalStats::WIN, 1);
  EXPECT_FALSE(Logged("HOME_PLAYER_WIN"));
  // Nothing was earned: the display does not count the old balance up again.
  host->RunFrames(2);
  EXPECT_FALSE(UIManager::animateCoins);
  EXPECT_EQ(GameManager::instance->uiManager->textCoinsGame->text, "500");
  EXPECT_TRUE(Winners().imageCrown->activeSelf());
  EXPECT_EQ(Winners().winnerNameCrown->text, "AI Robot");
}

// 2147483600 + 100 would be 2147483700, past INT_MAX (2147483647). Only 47 of the 100 coins fit,
// and the balance must stop there instead of overflowing.
TEST_F(PlacesTest, TheBalanceStopsAtTheIntLimit) {
  store.SetInt("Coins", 2147483600);
  StartMatch({1, 3}, {3});
  NearlyHome(1);
  Dice({1});
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(GameManager::coins, INT_MAX);
  EXPECT_EQ(store.GetInt("Coins"), INT_MAX);
  // The count-up reaches the limit and stops there.
  host->RunFrames(49);
  EXPECT_FALSE(UIManager::animateCoins);
  EXPECT_EQ(GameManager::instance->uiManager->textCoinsGame->text, std::to_string(INT_MAX));
}

TEST_F(PlacesTest, StatisticsStoredAtTheIntLimitStayThere) {
  // Seats 1 (the home person) and 3 (CPU); each case makes one counter grow.
  struct Case {
    const char* key;
    int* counter;
    std::function<void()> play;
  };
  const Case cases[] = {
      {"SIX", &LocalStats::SIX,
       [this] {
         Dice({6});
         TapDie(1);
         Advance(0.6);
         ASSERT_EQ(Seat(1).SIX_ROLLS_COUNT, 1);
       }},
      {"EAT", &LocalStats::EAT,
       [this] {
         // Seat 3's position 0 lies 20 fields after seat 1's on a round of 40, so its 33 is field
         // (33 + 20) - 40 = 13. Seat 1 moves 10 + 3 = 13 and strikes it.
         Put(1, 1, 10);
         Put(3, 1, 33);  // track field 13
         PlayersManager::AUTO_MOVE = 1;
         Dice({3});
         TapDie(1);
         ASSERT_TRUE(host->RunUntil([this] { return PinOf(3, 1).goHome; }, 5.0));
       }},
      {"EATEN", &LocalStats::EATEN,
       [this] {
         // The reverse case: seat 3 goes from its position 0 to 2, which is seat 1's 2 + 20 = 22.
         Put(1, 1, 22);  // seat 3's position 2
         Put(3, 1, 0, true);
         Dice({2});
         TapDie(3);
         ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).goHome; }, 5.0));
       }},
      {"WIN", &LocalStats::WIN,
       [this] {
         NearlyHome(1);
         Dice({1});
         TapDie(1);
         PlayToTheEnd();
         ASSERT_EQ(Place(1), 1);
       }},
      {"LOSE", &LocalStats::LOSE,
       [this] {
         NearlyHome(3);
         Dice({1});
         TapDie(3);
         PlayToTheEnd();
         ASSERT_EQ(Place(1), 2);
       }},
  };
  for (const Case& c : cases) {
    // These writes must come before StartMatch, which brings the stored values into the counters;
    // the ASSERT below checks that it did.
    for (const char* key : {"SIX", "EAT", "EATEN", "WIN", "LOSE"}) store.SetInt(key, INT_MAX);
    StartMatch({1, 3}, {3});
    ASSERT_EQ(*c.counter, INT_MAX) << c.key;
    c.play();
    EXPECT_EQ(*c.counter, INT_MAX) << c.key;
    EXPECT_EQ(store.GetInt(c.key), INT_MAX) << c.key;
    // Ends this round's match and builds a new one, so pins, places and dice do not carry over.
    // The framework runs the last TearDown itself, so the loop has to end on SetUp.
    TearDown();
    SetUp();
  }
}

TEST_F(PlacesTest, AwardTableAndPlacesOutsideOneToFour) {
  StartMatch({1, 3});
  struct Case {
    int seats, place, coins;
  };
  const Case cases[] = {{2, 1, 100}, {2, 2, 0},  {3, 1, 100}, {3, 2, 50}, {3, 3, 0},
                        {4, 1, 100}, {4, 2, 50}, {4, 3, 20},  {4, 4, 0},  {4, 5, 0}};
  for (const Case& c : cases) {
    // CalculateAward takes only the place and gets the number of seats from this static, so the
    // table can cover 2, 3 and 4 seats within one match.
    PlayersManager::CURRENT_GAME_MODE = c.seats;
    EXPECT_EQ(Winners().CalculateAward(c.place), c.coins) << c.seats << " seats, place " << c.place;
  }
  GameManager::coins = 7;
  // Each call has one argument outside 1 to 4, the 5 here and the 0 in the next. Neither may pay,
  // so the balance stays 7, nor may seat 1's win sign appear.
  Winners().SetPlayerPlace(5, 2, false, true);
  Winners().SetPlayerPlace(1, 0, true, false);
  EXPECT_EQ(GameManager::coins, 7);
  EXPECT_FALSE(Winners().win1->activeSelf());
}

}  // namespace
}  // namespace brisquel
