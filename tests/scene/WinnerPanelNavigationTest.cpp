// The end of a match as the winner panel shows it: every place with its avatar and name, the
// coins the home seat earned, the medals on the board, and the two ways on.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

class WinnerPanelNavigationTest : public testing::MatchFixture {
 protected:
  UIManager& Ui() { return *GameManager::instance->uiManager; }
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  std::string Text(const std::string& path) {
    auto* t = Find(path).GetComponent<engine::Text>();
    return t ? t->text : std::string("(no text)");
  }
  std::string Sprite(engine::GameObject& o) {
    auto* image = o.GetComponent<engine::Image>();
    return image && image->sprite ? image->sprite->path : std::string();
  }
  void PlayToTheEnd() {
    PlayersManager::AUTO_MOVE = 1;
    ASSERT_TRUE(host->RunUntil([this] { return Winners().winner->activeSelf(); }, 900.0))
        << "the match did not end";
  }
  /// Three pins parked and one on 39: a throw of 1 brings the seat home.
  void NearlyHome(int seat) {
    Park(seat, 2, 43);
    Park(seat, 3, 42);
    Park(seat, 4, 41);
    Put(seat, 1, 39);
  }
};

TEST_F(WinnerPanelNavigationTest, TheStandingsListEverySeatByPlaceWithAvatarAndName) {
  StartMatch({1, 2, 4}, {1, 2, 4});
  TapDie(1);
  PlayToTheEnd();
  for (int place = 1; place <= 3; ++place) {
    SCOPED_TRACE(place);
    const Player* seat = nullptr;
    for (int id : {1, 2, 4}) {
      if (Seat(id).PLACE == place) seat = &Seat(id);
    }
    ASSERT_NE(seat, nullptr);
    std::string row = "standings/standing" + std::to_string(place);
    EXPECT_TRUE(Find(row).activeInHierarchy());
    EXPECT_EQ(Text(row + "/placeName"), seat->playerName->text);
    EXPECT_EQ(Sprite(Find(row + "/placeBadge")), "Sprites/Places/" + std::to_string(place));
    ASSERT_TRUE(seat->avatarGame->sprite);
    EXPECT_EQ(Sprite(Find(row + "/placeAvatar")), seat->avatarGame->sprite->path);
    // The seat's medal on the board is its place's, with no digit printed over it.
    EXPECT_EQ(Sprite(*seat->win), "Sprites/Places/" + std::to_string(place));
    engine::GameObject& digit = *seat->win->Find("win" + std::to_string(seat->playerId) + "Text");
    EXPECT_FALSE(digit.activeInHierarchy());
    EXPECT_EQ(digit.GetComponent<engine::Text>()->text, std::to_string(place))
        << "the place stays readable on the badge";
  }
  EXPECT_FALSE(Find("standings/standing4").activeSelf()) << "three seats, three rows";
  EXPECT_EQ(Text("coinsValue"), "+0") << "a CPU home seat earns nothing";
}

TEST_F(WinnerPanelNavigationTest, TheHomePersonSeesTheCoinsTheMatchPaid) {
  StartMatch({1, 3}, {3});
  NearlyHome(1);
  Dice({1});
  TapDie(1);
  PlayToTheEnd();
  EXPECT_EQ(GameManager::coins, 100);
  EXPECT_EQ(Text("coinsValue"), "+100");
  EXPECT_EQ(Text("standings/standing1/placeName"), "Player One");
  EXPECT_EQ(Text("standings/standing2/placeName"), Seat(3).playerName->text);
  EXPECT_FALSE(Find("standings/standing3").activeSelf());

  // The next match of the home person pays nothing: the display says so.
  Ui().PlayAgainClicked();
  host->RunFrames(1);
  NearlyHome(3);
  Dice({1});
  TapDie(3);
  PlayToTheEnd();
  EXPECT_EQ(Seat(1).PLACE, 2);
  EXPECT_EQ(Text("coinsValue"), "+0");
}

TEST_F(WinnerPanelNavigationTest, PlayAgainStartsTheSameSeatsAndMenuReturnsToTheMenu) {
  StartMatch({1, 3}, {1, 3});
  TapDie(1);
  PlayToTheEnd();
  ASSERT_EQ(Tap(&Find("PlayAgainClicked")), engine::UiResult::Done);
  EXPECT_FALSE(Winners().winner->activeSelf());
  EXPECT_TRUE(Ui().panelGame->activeSelf());
  EXPECT_FALSE(Ui().panelPlayers->activeSelf());
  for (int id : {1, 3}) {
    EXPECT_TRUE(Seat(id).gameObject().activeSelf());
    EXPECT_FALSE(Seat(id).win->activeSelf()) << "the medals are cleared";
  }
  TapDie(1);
  PlayToTheEnd();
  ASSERT_EQ(Tap(&Find("ShowMenu")), engine::UiResult::Done);
  EXPECT_TRUE(Ui().panelMain->activeSelf());
  EXPECT_FALSE(Ui().panelGame->activeSelf());
}

}  // namespace
}  // namespace brisquel
