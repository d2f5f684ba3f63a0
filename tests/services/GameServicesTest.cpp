// The leaderboard, sharing and rating: the statistics button's sign-in, the score kept on this
// machine, the desktop share sheet, the rate prompt's own rules and the tracking manager's
// single instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/Input.h"
#include "services/GameServicesFixture.h"
#include "services/KTTrackingManager.h"
#include "services/RatePrompt.h"
#include "settings/Settings.h"

namespace brisquel {
namespace {

// Drives the leaderboard, sharing and rating through the real game scene, mainly by tapping named
// controls, and checks the panels, the stored values and the logged events. Each LaunchGame acts
// as a new start of the app: it rebuilds the scene and signs the board out, while the settings
// store lives on. Tests therefore write their starting values to the store before the launch and
// look there afterwards for what should last.
constexpr const char* kStoreLink =
    "https://play.google.com/store/apps/details?id=com.brisquel.tarvenol";

class GameServicesTest : public testing::GameServicesFixture {};

TEST_F(GameServicesTest, TheLeaderboardButtonSignsInPostsTheBalanceAndShowsIt) {
  struct Case {
    const char* name;
    // Queued answers to sign-in attempts, used up in order. A press while signed in takes none,
    // which is why the last case has two presses and one answer.
    std::vector<bool> answers;
    int presses;
    bool signedIn;
    // -1 stands for no score posted.
    int posted;
    bool shown;
    int signIns;
  };
  const Case cases[] = {
      {"signed out, the sign-in succeeds", {true}, 1, true, 250, true, 1},
      {"the sign-in is refused", {false}, 1, false, -1, false, 1},
      {"refused, then the next press tries again", {false, true}, 2, true, 250, true, 2},
      {"already signed in: no second sign-in", {true}, 2, true, 250, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetInt("Coins", 250);
    // The best balance only goes up, so the 250 of the first case would otherwise remain and make
    // the refused case fail.
    store.SetInt(LocalLeaderboard::kBestKey, 0);
    // A new board starts its sign-in count at zero. The answers are queued before LaunchGame signs
    // the board out and must survive that.
    board = std::make_unique<LocalLeaderboard>(LocalLeaderboard::Settings{}, nullptr);
    for (bool ok : c.answers) board->QueueSignInAnswer(ok);
    LaunchGame();
    for (int press = 0; press < c.presses; ++press) {
      // After a successful press the leaderboard hides the main menu, and the button can be tapped
      // again only once the player has gone back.
      if (Shown("panelLeaderboard")) Press("panelLeaderboard/BackFromLeaderboard");
      PressLeaderboard();
    }
    EXPECT_EQ(Games().IsSignedIn(), c.signedIn);
    EXPECT_EQ(Games().lastPosted, c.posted);
    EXPECT_EQ(Shown("panelLeaderboard"), c.shown);
    EXPECT_EQ(Shown("panelMain"), !c.shown);
    EXPECT_EQ(board->SignIns(), static_cast<std::uint64_t>(c.signIns));
    EXPECT_EQ(store.GetInt(LocalLeaderboard::kBestKey), c.posted < 0 ? 0 : c.posted)
        << "a refused sign-in stores no score";
    // A press is logged even when the sign-in is refused.
    EXPECT_EQ(Events("STATS_OPEN"), c.presses);
  }
}

TEST_F(GameServicesTest, TheBestBalanceIsKeptAndShownWithTheProfile) {
  store.SetString(settings::kSeatName.Key(1), "Ada");
  store.SetInt("Coins", 300);
  LaunchGame();
  PressLeaderboard();
  ASSERT_TRUE(Shown("panelLeaderboard"));
  EXPECT_EQ(TextOf("panelLeaderboard/profile/profileName"), "Ada");
  EXPECT_EQ(TextOf("panelLeaderboard/profile/profileScore"), "300");
  EXPECT_FALSE(Shown("panelLeaderboard/row1")) << "no server, no server rows";

  // A later, lower balance is posted but does not lower the best.
  store.SetInt("Coins", 120);
  LaunchGame();
  EXPECT_FALSE(Games().IsSignedIn()) << "each launch signs in again";
  PressLeaderboard();
  EXPECT_EQ(Games().lastPosted, 120);
  // The best is the larger of 300 and 120, although lastPosted shows the 120 that was sent.
  EXPECT_EQ(store.GetInt(LocalLeaderboard::kBestKey), 300);
  EXPECT_EQ(TextOf("panelLeaderboard/profile/profileScore"), "300");

  // The back key returns to the menu.
  host->input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
  // The queued key press takes effect in the next frame, so one has to run before the panels are
  // checked.
  host->RunFrames(1);
  EXPECT_FALSE(Shown("panelLeaderboard"));
  EXPECT_TRUE(Shown("panelMain"));
  EXPECT_FALSE(Shown("panelConfirmQuit")) << "the back key on the leaderboard does not ask to quit";
}

TEST_F(GameServicesTest, SharingTwiceReusesTheSheetAndEachShareKeepsItsNotice) {
  LaunchGame();
  Press("panelMain/Share");
  const ShareSheet* sheet = Share().Sheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(clipboard.GetText(), std::string("Brisquel! ") + kStoreLink);
  EXPECT_TRUE(Shown("shareNotice"));
  EXPECT_EQ(TextOf("shareNotice/shareNoticeText"),
            "play.google.com/store/apps/details?id=com.brisquel.tarvenol");

  Advance(2.0);
  // Overwritten so that the check below can only pass if the second share copies the link again.
  clipboard.SetText("something else");
  Press("panelMain/Share");
  EXPECT_EQ(Share().Sheet(), sheet) << "the share sheet is created once";
  EXPECT_EQ(sheet->Shares(), 2u);
  EXPECT_EQ(clipboard.GetText(), std::string("Brisquel! ") + kStoreLink);
  EXPECT_EQ(Events("SHARE_BUTTON"), 2);
  // The first share's notice time is over; the second one's is not.
  Advance(1.0);
  // Three seconds after the first share but one after the second. A timer left running from the
  // first would have hidden the notice by now.
  EXPECT_TRUE(Shown("shareNotice"));
  Advance(ShareSheet::kNoticeSeconds);
  EXPECT_FALSE(Shown("shareNotice"));
}

TEST_F(GameServicesTest, RatingHidesThePanelOpensTheStorePageAndEndsTheAsking) {
  LaunchGame();
  Press("panelMain/mainButtonsHolder/RateUsStart");
  ASSERT_TRUE(Shown("panelRateStart"));
  Press("panelRateStart/dialog/RateUs");
  EXPECT_FALSE(Shown("panelRateStart"));
  ASSERT_EQ(engine::Application::openedUrls.size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls[0], kStoreLink);
  EXPECT_EQ(Events("RATE_BUTTON"), 1);
  // The flag that stops later prompts, as the "rated or refused before" case below shows.
  EXPECT_EQ(store.GetInt(RatePrompt::kDoneKey), 1);
}

TEST_F(GameServicesTest, TheRatePromptAsksOnItsOwnConditions) {
  struct Case {
    const char* name;
    int wins;
    int launchesBefore;
    int done;
    bool asked;
  };
  // LaunchGame counts as a launch itself, so a stored limit minus 1 just reaches the limit and
  // minus 2 stays one short. The other refused cases use a generous 10, leaving a single condition
  // to fail.
  const Case cases[] = {
      {"enough wins, the third launch", RatePrompt::kWinsBeforeAsking,
       RatePrompt::kLaunchesBeforeAsking - 1, 0, true},
      {"too few wins", RatePrompt::kWinsBeforeAsking - 1, 10, 0, false},
      {"too few launches", 10, RatePrompt::kLaunchesBeforeAsking - 2, 0, false},
      {"rated or refused before", 10, 10, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetInt(RatePrompt::kCounterKey, c.wins);
    store.SetInt(RatePrompt::kLaunchesKey, c.launchesBefore);
    store.SetInt(RatePrompt::kDoneKey, c.done);
    StoreSeats({1, 3}, {3});
    LaunchGame();
    EXPECT_FALSE(Shown("panelRateStart")) << "the menu itself does not ask";
    // The game panel becoming active asks the prompt.
    GameManager::instance->uiManager->Play();
    // Play alone is not enough: the prompt is asked when the game panel becomes active, which
    // happens after the players are set.
    Players().SetPlayers();
    host->RunFrames(1);
    EXPECT_TRUE(Shown("panelGame"));
    EXPECT_EQ(Shown("panelRateStart"), c.asked);
  }
}

TEST_F(GameServicesTest, TheRatePromptAsksOnceALaunchAndNeverAfterANo) {
  // The launch condition is met from the start, so only the wins are missing.
  store.SetInt(RatePrompt::kLaunchesKey, RatePrompt::kLaunchesBeforeAsking);
  LaunchGame();
  GameManager::instance->rateCounter += RatePrompt::kWinsBeforeAsking;
  RatePrompt::Ask();
  ASSERT_TRUE(Shown("panelRateStart"));
  // The wins were added in memory only; finding them in the store shows that asking saved them.
  // The next launch reads them back, so the prompt can appear without new wins.
  EXPECT_EQ(store.GetInt(RatePrompt::kCounterKey), RatePrompt::kWinsBeforeAsking)
      << "the prompt keeps its counter for the next launches";
  // Going back means later: it silences the prompt for this launch, while NeverRate below silences
  // it for good.
  Press("panelRateStart/dialog/BackFromRateStart");
  EXPECT_FALSE(Shown("panelRateStart"));
  RatePrompt::Ask();
  EXPECT_FALSE(Shown("panelRateStart")) << "once a launch";

  LaunchGame();
  EXPECT_EQ(GameManager::instance->rateCounter, RatePrompt::kWinsBeforeAsking);
  RatePrompt::Ask();
  ASSERT_TRUE(Shown("panelRateStart")) << "later is not no";
  Press("panelRateStart/dialog/NeverRate");
  EXPECT_FALSE(Shown("panelRateStart"));
  EXPECT_TRUE(engine::Application::openedUrls.empty());
  LaunchGame();
  RatePrompt::Ask();
  EXPECT_FALSE(Shown("panelRateStart")) << "no is never again";
}

TEST_F(GameServicesTest, ASecondTrackingManagerDestroysItselfAtOnce) {
  LaunchGame();
  KTTrackingManager* first = KTTrackingManager::sharedInstance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(KTTrackingManager::GetiOSVersion(), -1);
  EXPECT_FALSE(KTTrackingManager::CanRequestIDFA());

  // A later scene brings its own.
  engine::Scene later;
  later.BeginLoad();
  later.CreateObject("KTTrackingManager").AddComponent<KTTrackingManager>();
  later.EndLoad();
  // No host runs this scene, so the pending destroys have to be carried out by hand before the
  // object can be looked up as gone.
  later.RunDestroys();
  EXPECT_EQ(later.Find("KTTrackingManager"), nullptr) << "the second one is gone";
  // The second manager's destruction must leave the shared pointer on the first; only the end of
  // the first one's own scene clears it.
  EXPECT_EQ(KTTrackingManager::sharedInstance, first);

  EndRun();
  EXPECT_EQ(KTTrackingManager::sharedInstance, nullptr) << "the holder is gone with its scene";
}

}  // namespace
}  // namespace brisquel
