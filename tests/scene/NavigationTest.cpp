// The panels as a person reaches them: every entry point opens its panel and its back action
// returns where it came from, the quit question blocks the menu, the shop over a match freezes
// the board, the back key's guards and the rules text of each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DismissDialog.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "localization/Localization.h"
#include "rules/MatchFixture.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {
namespace {

class NavigationTest : public testing::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    RemoteServicesManager::ResetStatics();
  }
  UIManager& Ui() { return *GameManager::instance->uiManager; }
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// A person's tap on the object at `path`, which must take it.
  void TapOn(const std::string& path) {
    ASSERT_EQ(Tap(&Find(path)), engine::UiResult::Done) << path;
  }
  void BackKey() {
    host->input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
    host->RunFrames(2);
  }
  /// The UIManager panels shown, by field name, in the order of the snapshot.
  std::vector<std::string> Shown() {
    const std::pair<const char*, engine::GameObject*> panels[] = {
        {"panelMain", Ui().panelMain},
        {"panelPlayers", Ui().panelPlayers},
        {"panelGame", Ui().panelGame},
        {"panelLeave", Ui().panelLeave},
        {"panelConfirmQuit", Ui().panelConfirmQuit},
        {"panelOptions", Ui().panelOptions},
        {"panelInfo", Ui().panelInfo},
        {"panelFlags", Ui().panelFlags},
        {"panelEquipment", Ui().panelEquipment},
        {"panelAvatars", Ui().panelAvatars},
        {"panelLocalStats", Ui().panelLocalStats},
        {"panelRateStart", Ui().panelRateStart},
        {"panelNotification", scene->Find("panelNotification")},
    };
    std::vector<std::string> shown;
    for (const auto& [name, panel] : panels) {
      if (panel && panel->activeInHierarchy()) shown.push_back(name);
    }
    return shown;
  }
  std::size_t Count(const std::string& event) {
    const auto& all = RemoteServicesManager::LoggedEvents();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), event));
  }
  using Panels = std::vector<std::string>;
};

// From each screen, each button to another panel: the panel opens in place of the screen, and
// its back button and the back key both return to that screen.
TEST_F(NavigationTest, EveryEntryPointOpensItsPanelAndBackReturnsWhereItCameFrom) {
  struct Case {
    const char* from;
    const char* entry;
    Panels opened;
    const char* back;
  };
  const Case cases[] = {
      {"menu", "panelMain/mainButtonsHolder/LocalStats", {"panelLocalStats"}, "BackFromLocalStats"},
      {"menu", "panelMain/mainButtonsHolder/Equipment", {"panelEquipment"}, "BackFromEquipment"},
      {"menu", "panelMain/mainButtonsHolder/Info", {"panelInfo"}, "BackFromInfo"},
      {"menu",
       "panelMain/mainButtonsHolder/Quit",
       {"panelMain", "panelConfirmQuit"},
       "QuitCanceled"},
      {"menu",
       "panelMain/mainButtonsHolder/RateUsStart",
       {"panelMain", "panelRateStart"},
       "BackFromRateStart"},
      {"players", "panelPlayers/LocalStats", {"panelLocalStats"}, "BackFromLocalStats"},
      {"players", "panelPlayers/Equipment", {"panelEquipment"}, "BackFromEquipment"},
      {"match", "panelGame/Equipment", {"panelGame", "panelEquipment"}, "BackFromEquipment"},
      {"match", "inGameBackButton", {"panelGame", "panelLeave"}, "CancelLeaveGame"},
  };
  for (bool byKey : {false, true}) {
    for (const Case& c : cases) {
      // The rate prompt has no back key of its own.
      if (byKey && std::string(c.back) == "BackFromRateStart") continue;
      SCOPED_TRACE(std::string(c.entry) + (byKey ? " (back key)" : " (back button)"));
      StartMatch({1, 3}, {3});
      std::string from = c.from;
      if (from == "menu") Ui().ShowMenu();
      if (from == "players") Ui().LeavedGame();
      host->RunFrames(1);
      Panels before = Shown();
      TapOn(c.entry);
      EXPECT_EQ(Shown(), c.opened);
      if (byKey)
        BackKey();
      else
        TapOn(c.back);
      EXPECT_EQ(Shown(), before);
      EXPECT_EQ(engine::Time::timeScale, 1.0f);
      TearDown();
      SetUp();
    }
  }
}

// The language picker is reached from the options panel and returns to it.
TEST_F(NavigationTest, TheLanguagePickerReturnsToTheOptions) {
  Launch();
  Ui().Play();
  Ui().Options();
  ASSERT_EQ(Shown(), Panels{"panelOptions"});
  Ui().Flags();
  EXPECT_EQ(Shown(), Panels{"panelFlags"});
  EXPECT_EQ(Count("FLAGS_BUTTON"), 1u);
  TapOn("BackFromPanelFlags");
  EXPECT_EQ(Shown(), Panels{"panelOptions"});
  Ui().Flags();
  BackKey();
  EXPECT_EQ(Shown(), Panels{"panelOptions"});
}

// While the quit question is shown, Play, Info, Flags and Stats change nothing and log nothing;
// Info still remembers where it was asked from.
TEST_F(NavigationTest, TheQuitQuestionBlocksPlayInfoFlagsAndStats) {
  Launch();
  TapOn("panelMain/mainButtonsHolder/Quit");
  ASSERT_TRUE(UIManager::gameQuit);
  Panels asked{"panelMain", "panelConfirmQuit"};
  ASSERT_EQ(Shown(), asked);
  EXPECT_FALSE(Ui().mainButtonsHolder->activeInHierarchy()) << "the menu's buttons are hidden";
  // The dimmed menu under the dialog takes no taps.
  EXPECT_NE(Tap(&Find("panelMain")), engine::UiResult::Done);

  Ui().infoScreenFrom = 0;
  Ui().Play();
  Ui().Info(1);
  Ui().Flags();
  Ui().Stats();
  host->RunFrames(1);
  EXPECT_EQ(Shown(), asked);
  EXPECT_EQ(Ui().infoScreenFrom, 1);
  for (const char* event : {"PLAY_BUTTON", "INFO_OPEN", "FLAGS_BUTTON", "STATS_OPEN"})
    EXPECT_EQ(Count(event), 0u) << event;

  TapOn("QuitCanceled");
  EXPECT_FALSE(UIManager::gameQuit);
  EXPECT_EQ(Shown(), Panels{"panelMain"});
  TapOn("panelMain/mainButtonsHolder/Stats");
  EXPECT_EQ(Count("STATS_OPEN"), 1u) << "the leaderboard button works again";
  TapOn("panelMain/mainButtonsHolder/Play");
  EXPECT_EQ(Shown(), Panels{"panelPlayers"});
}

// The shop opened from a running match stands the board still; closing it lets the match go on
// without changing panels.
TEST_F(NavigationTest, TheShopOverAMatchFreezesTheBoardAndItsBackResumesIt) {
  StartMatch({1, 3}, {1, 3});
  TapDie(1);
  host->RunFrames(5);
  TapOn("panelGame/Equipment");
  ASSERT_EQ(Shown(), (Panels{"panelGame", "panelEquipment"}));
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_EQ(Count("EQUIPMENT_OPEN"), 1u);
  int player = PlayersManager::ACTIVE_PLAYER;
  auto positions = [this] {
    std::vector<int> at;
    for (int seat : {1, 3})
      for (int k = 1; k <= 4; ++k) at.push_back(PinOf(seat, k).pinPos);
    return at;
  };
  std::vector<int> frozen = positions();
  Advance(30.0);
  EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, player) << "no turn passes under the shop";
  EXPECT_EQ(positions(), frozen) << "no pin moves under the shop";

  TapOn("BackFromEquipment");
  EXPECT_EQ(Shown(), Panels{"panelGame"});
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  Advance(30.0);
  EXPECT_NE(positions(), frozen) << "the match goes on";
}

// The back key acts on the panel on top only where the screen below must not react as well.
TEST_F(NavigationTest, TheBackKeyGuardsOfTheGamePanelAndTheMainMenu) {
  struct Case {
    const char* name;
    bool inMatch;
    const char* over;
    Panels after;
  };
  const Case cases[] = {
      // The shop closes and the match goes on: no leave question.
      {"the shop over the match", true, "panelEquipment", {"panelGame"}},
      // The statistics close (to the screen they were opened from), no leave question either.
      {"the statistics over the match", true, "panelLocalStats", {"panelMain", "panelGame"}},
      // Neither prompt has a back key of its own; the menu must not ask to quit under them.
      {"the rate prompt over the menu", false, "panelRateStart", {"panelMain", "panelRateStart"}},
      {"a push message over the menu",
       false,
       "panelNotification",
       {"panelMain", "panelNotification"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inMatch)
      StartMatch({1, 3}, {3});
    else
      Launch();
    std::string over = c.over;
    if (over == "panelEquipment")
      Ui().Equipment(1);
    else if (over == "panelLocalStats")
      Ui().LocalStats(0);
    else
      Find(over).SetActive(true);
    host->RunFrames(1);
    BackKey();
    EXPECT_EQ(Shown(), c.after);
    EXPECT_FALSE(UIManager::gameQuit);
    EXPECT_EQ(Count("LEAVE_GAME_BUTTON"), 0u);
    TearDown();
    SetUp();
  }

  // Without them the same key asks.
  Launch();
  BackKey();
  EXPECT_EQ(Shown(), (Panels{"panelMain", "panelConfirmQuit"}));
}

// A push message closes with its button; the menu's back key asks to quit again after that.
TEST_F(NavigationTest, APushMessageClosesAndTheMenuBackKeyAsksAgain) {
  Launch();
  engine::GameObject& message = Find("panelNotification");
  auto* back = Ui().panelMain->GetComponent<DismissDialog>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->panelPushMessage, &message);
  message.SetActive(true);
  TapOn("CloseNotification");
  EXPECT_EQ(Shown(), Panels{"panelMain"});
  BackKey();
  EXPECT_TRUE(UIManager::gameQuit);
}

// The rate prompt is the application object's too, so that the rating button can close it.
TEST_F(NavigationTest, TheRatePromptIsKnownToTheApplicationObject) {
  Launch();
  ASSERT_NE(Ui().panelRateStart, nullptr);
  EXPECT_EQ(GameManager::instance->panelRateStart, Ui().panelRateStart);
  EXPECT_EQ(Ui().panelRateStart->GetComponent<DismissDialog>(), nullptr) << "it has no back key";
}

// The rules panel shows the text of the current language, or the default one; the list scrolls
// exactly to that text's end.
TEST_F(NavigationTest, TheRulesPanelShowsTheTextOfTheLanguage) {
  struct Case {
    int language;
    const char* text;
  };
  const Case cases[] = {{6, "rulesTextDe"},      {7, "rulesTextDefault"}, {10, "rulesTextFr"},
                        {16, "rulesTextIt"},     {32, "rulesTextTr"},     {0, "rulesTextDefault"},
                        {35, "rulesTextDefault"}};
  const char* all[] = {"rulesTextDefault", "rulesTextDe", "rulesTextFr", "rulesTextIt",
                       "rulesTextTr"};
  Launch();
  auto* list = Find("rulesScroll").GetComponent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Localization::selectedLanguage = c.language;
    TapOn("panelMain/mainButtonsHolder/Info");
    for (const char* name : all) {
      engine::GameObject& text = Find(std::string("rulesScroll/viewport/content/") + name);
      EXPECT_EQ(text.activeInHierarchy(), std::string(name) == c.text) << name;
    }
    EXPECT_TRUE(Find("infoBall").activeInHierarchy());
    EXPECT_TRUE(Find("infoPins").activeInHierarchy());

    auto& shown = engine::RectTransform::Of(Find(std::string("content/") + c.text));
    ASSERT_NE(list->content, nullptr);
    EXPECT_EQ(list->content->sizeDelta.y, shown.sizeDelta.y);
    list->ScrollBy({0.0f, 100000.0f});
    // At the end the content's bottom edge, and the text's, meet the viewport's.
    auto view = list->viewport->WorldCorners();
    auto end = shown.WorldCorners();
    EXPECT_NEAR(end[0].y, view[0].y, 0.01f);
    TapOn("BackFromInfo");
    EXPECT_FALSE(Find("infoBall").activeInHierarchy()) << "the pictures go with the panel";
  }
}

}  // namespace
}  // namespace brisquel
