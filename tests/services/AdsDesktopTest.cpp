/*
 * Runs the desktop's reward videos in the real game scene, from a configuration text to the
 * effects on the match. LaunchDesktop parses the text, makes the provider and starts a match;
 * PlayVideo waits for a load and shows the video; the tests then advance the host's clock and tap
 * the page's buttons. What comes out is read from the static AdsManager and PlayersManager flags,
 * the bus events recorded by the fixture, the logged events and the log. The last tests use the
 * headless network instead, to check settings, the debugger panel and the snapshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/config/Config.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "scene/VideoPanel.h"
#include "services/AdsFixture.h"
#include "services/DesktopAds.h"

namespace brisquel::testing {
namespace {

// The in-game video of a desktop: it loads after its delay, counts down while it plays, grants
// its reward when the countdown ends and closes from its button; no network and no advert.
class AdsDesktopTest : public AdsFixture {
 protected:
  // openedUrls is static, so it is emptied here; otherwise links opened by an earlier test or loop
  // round would be counted again.
  void SetUp() override {
    AdsFixture::SetUp();
    engine::Application::openedUrls.clear();
  }
  // The provider goes last: AdsManager was handed only a raw pointer to it, and the base class
  // tears down first.
  void TearDown() override {
    AdsFixture::TearDown();
    desktop.reset();
  }

  /// A desktop provider from a configuration file's text.
  void LaunchDesktop(const std::string& configJson, std::vector<int> cpu = {3}) {
    // The provider may be null when the configuration names none, and the match starts all the
    // same. Seats 1 and 3 play, with seat 3 a robot by default, and the first throw brings the
    // match to the point where flash speed is offered.
    engine::Config config = engine::Config::Parse(configJson, "test");
    desktop = MakeAdsProvider(config);
    StartMatchWith(desktop.get(), {1, 3}, cpu);
    ThrowFirstDie();
  }
  DesktopAds& Desktop() { return *dynamic_cast<DesktopAds*>(desktop.get()); }
  engine::GameObject& Page() { return *scene->Find("rewardedVideo/videoPage"); }
  std::string Countdown() {
    return scene->Find("videoSeconds")->GetComponent<engine::Text>()->text;
  }
  /// Waits for the video to load and shows it for `type`.
  void PlayVideo(int type) {
    // Five seconds cover the default delay of 2 s as well as the shorter ones set by the tests.
    ASSERT_TRUE(host->RunUntil([] { return AdsManager::rewardVideoReady; }, 5.0));
    Ads().ShowRewardBasedVideo(type);
    host->RunFrames(1);
    ASSERT_TRUE(Page().activeInHierarchy());
  }

  std::unique_ptr<AdsProvider> desktop;
};

TEST_F(AdsDesktopTest, TheVideoLoadsAfterItsDelay) {
  LaunchDesktop(R"({"ads": {"loadDelaySeconds": 2}})");
  // 1.9 s stays short of the 2 s delay and leaves a little room for the frames the launch has
  // already run; the next 0.2 s passes it.
  host->Advance(1.9);
  EXPECT_FALSE(AdsManager::rewardVideoReady);
  EXPECT_FALSE(FlashButton().activeSelf());
  host->Advance(0.2);
  EXPECT_TRUE(AdsManager::rewardVideoReady);
  EXPECT_TRUE(FlashButton().activeSelf()) << "a CPU seat plays";
  EXPECT_EQ(videosLoaded, 1);
  EXPECT_FALSE(Page().activeInHierarchy()) << "nothing plays before it is asked for";
}

TEST_F(AdsDesktopTest, TheVideoCountsDownGrantsItsRewardAtTheEndAndClosesFromItsButton) {
  LaunchDesktop(R"({"ads": {"loadDelaySeconds": 0.5, "videoSeconds": 5}})");
  PlayVideo(2);
  EXPECT_EQ(Countdown(), "5");
  EXPECT_TRUE(scene->Find("videoLogo")->activeInHierarchy());
  // The countdown shows whole seconds rounded up: after 2.1 s of 5 about 2.9 are left, which reads
  // as 3. Another 3.0 s makes 5.1 and ends the video.
  host->Advance(2.1);
  EXPECT_EQ(Countdown(), "3");
  EXPECT_TRUE(rewarded.empty());
  host->Advance(3.0);
  EXPECT_EQ(rewarded, std::vector<int>{2}) << "the board design is granted at the end";
  EXPECT_TRUE(scene->Find("videoRewarded")->activeInHierarchy());
  EXPECT_FALSE(scene->Find("videoSeconds")->activeInHierarchy());
  EXPECT_TRUE(scene->Find("videoPrize")->activeInHierarchy());
  EXPECT_TRUE(Page().activeInHierarchy()) << "it waits for the player to close it";
  // Taken before the tap, so the check below counts only the load that the close sets off.
  std::size_t requests = Ads().LoadRequests();
  EXPECT_EQ(Tap(scene->Find("closeVideo")), engine::UiResult::Done);
  host->RunFrames(1);
  EXPECT_FALSE(Page().activeInHierarchy());
  EXPECT_FALSE(Ads().Showing());
  EXPECT_EQ(Ads().LoadRequests(), static_cast<int>(requests) + 1) << "the next one loads";
  EXPECT_EQ(rewarded, std::vector<int>{2});
}

// The page covers the whole interface: a tap under it reaches nothing of the match.
TEST_F(AdsDesktopTest, TheVideoTakesEveryTap) {
  LaunchDesktop(R"({"ads": {"loadDelaySeconds": 0.5}})");
  PlayVideo(0);
  // The result is shared with the queued action, which runs inside the next frame; both sides keep
  // it alive whichever finishes first.
  auto result = std::make_shared<engine::TapResult>();
  engine::GameObject* back = scene->Find("inGameBackButton");
  host->input().Queue([back, result](engine::Scene&) { *result = engine::UiInput::TapOn(*back); });
  host->RunFrames(1);
  EXPECT_EQ(result->result, engine::UiResult::Blocked);
  // The hit object is the page itself, which shows that the page stopped the tap and not some
  // other cover.
  EXPECT_EQ(result->hit, &Page());
}

TEST_F(AdsDesktopTest, ClosingBeforeTheEndForfeitsTheReward) {
  for (int type : {AdsManager::kFlashSpeedAward, 1}) {
    SCOPED_TRACE(type);
    // SetUp and TearDown are called by hand to give each type a fresh match. They run inside the
    // framework's own pair, so SetUp must bear a second call in a row, and so must TearDown.
    SetUp();
    LaunchDesktop(R"({"ads": {"loadDelaySeconds": 0.5, "videoSeconds": 5}})");
    PlayVideo(type);
    // Half a second before the end of a 5 s video. The 6 s after the close run well past that end,
    // so a countdown that went on in the background would grant its reward and be caught.
    host->Advance(4.5);
    EXPECT_EQ(Tap(scene->Find("closeVideo")), engine::UiResult::Done);
    host->Advance(6.0);
    EXPECT_FALSE(Page().activeInHierarchy());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(flashSpeedOn, 0);
    EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
    EXPECT_EQ(Logged("SPEED_VIDEO_AD_REWARDED"), 0);
    TearDown();
  }
}

TEST_F(AdsDesktopTest, AFlashVideoWatchedToTheEndSwitchesFlashSpeedOnAtTheClose) {
  LaunchDesktop(R"({"ads": {"loadDelaySeconds": 0.5, "videoSeconds": 3}})");
  PlayVideo(AdsManager::kFlashSpeedAward);
  // Past the end of the 3 s video the reward is only noted in speedOn; the match itself changes
  // when the page is closed, so that flash speed does not start behind the video.
  host->Advance(3.2);
  EXPECT_TRUE(Ads().speedOn);
  EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
  EXPECT_EQ(Tap(scene->Find("closeVideo")), engine::UiResult::Done);
  host->RunFrames(1);
  EXPECT_TRUE(PlayersManager::FLASH_SPEED_ON);
  EXPECT_EQ(flashSpeedOn, 1);
  EXPECT_EQ(Logged("SPEED_VIDEO_AD_REWARDED"), 1);
}

// The link is the video's click: logged, and it opens only an http or https address that the
// configuration names.
TEST_F(AdsDesktopTest, TheLinkCountsAsAClick) {
  // A refused address opens nothing and leaves an error line that names the setting. A missing one
  // also opens nothing, but is no error.
  struct Case {
    const char* name;
    const char* config;
    std::vector<std::string> opened;
    bool errorLine;
  };
  const Case cases[] = {
      {"no link", R"({})", {}, false},
      {"https link",
       R"({"ads.linkUrl": "https://brisquel.example/more"})",
       {"https://brisquel.example/more"},
       false},
      {"a file is no link", R"({"ads.linkUrl": "file:///etc/passwd"})", {}, true},
      {"a bare scheme is no link", R"({"ads.linkUrl": "http://"})", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Lines logged before the launch are taken out, so only this case's lines decide the error
    // check below.
    log.Take();
    LaunchDesktop(c.config);
    PlayVideo(0);
    EXPECT_EQ(Tap(scene->Find("videoLink")), engine::UiResult::Done);
    host->RunFrames(1);
    EXPECT_EQ(Logged("REWARD_VIDEO_AD_CLICK"), 1);
    EXPECT_EQ(engine::Application::openedUrls, c.opened);
    EXPECT_TRUE(Page().activeInHierarchy()) << "the video goes on";
    bool error = false;
    for (const auto& line : log.Take()) {
      // Both the level and the setting's name must match, so an unrelated error does not count.
      if (line.level == engine::Log::Level::Error &&
          line.text.find("ads.linkUrl") != std::string::npos) {
        error = true;
      }
    }
    EXPECT_EQ(error, c.errorLine);
    TearDown();
  }
}

// The configuration file switches the videos off, or makes loads or displays fail; the game
// offers nothing then and keeps trying every 3 s.
TEST_F(AdsDesktopTest, TheConfigurationSwitchesTheVideos) {
  // provider tells whether one is made at all, and everReady whether a video became ready at some
  // moment of the twelve seconds. A successful load gives one request only, because a ready video
  // is kept until it is shown.
  struct Case {
    const char* name;
    const char* config;
    bool provider;
    bool everReady;
    int requestsInTwelveSeconds;
  };
  const Case cases[] = {
      {"default: loads", R"({})", true, true, 1},
      {"none", R"({"ads.provider": "none"})", false, false, 0},
      {"unknown provider", R"({"ads.provider": "network"})", false, false, 0},
      // Each load fails after its 2 s; the next goes out 3 s later: at 0, 5 and 10 s.
      {"loads fail", R"({"ads.failLoad": true})", true, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LaunchDesktop(c.config);
    EXPECT_EQ(desktop != nullptr, c.provider);
    bool ready = false;
    // The condition returns false on purpose, so the host runs the full 12 s while each check
    // looks at the flag. ready keeps a true value even if the flag drops again.
    host->RunUntil(
        [&ready] {
          ready = ready || AdsManager::rewardVideoReady;
          return false;
        },
        12.0);
    EXPECT_EQ(ready, c.everReady);
    EXPECT_EQ(FlashButton().activeSelf(), c.everReady);
    EXPECT_EQ(Ads().LoadRequests(), c.requestsInTwelveSeconds);
    TearDown();
  }
}

TEST_F(AdsDesktopTest, AFailedDisplayShowsNothingGrantsNothingAndLoadsAgain) {
  LaunchDesktop(R"({"ads": {"loadDelaySeconds": 0.5, "failDisplay": true}})");
  ASSERT_TRUE(host->RunUntil([] { return AdsManager::rewardVideoReady; }, 5.0));
  Ads().ShowRewardBasedVideo(AdsManager::kFlashSpeedAward);
  // The failure needs frames to reach the manager before its state is read.
  host->RunFrames(2);
  EXPECT_FALSE(Page().activeInHierarchy());
  EXPECT_FALSE(Ads().Showing());
  EXPECT_EQ(Ads().LastError(), "display failed (code 2)");
  int requests = Ads().LoadRequests();
  // 3.1 s passes the 3 s wait and sends the new request; the further 1.0 s covers its load delay
  // of 0.5 s. Only displays fail here, so this load succeeds.
  host->Advance(3.1);
  EXPECT_EQ(Ads().LoadRequests(), requests + 1);
  host->Advance(1.0);
  EXPECT_TRUE(AdsManager::rewardVideoReady) << "the next video loads";
  EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
  EXPECT_EQ(flashSpeedOn, 0);
}

// The SDK key and the ad-unit id come from the configuration file and reach no log line.
TEST_F(AdsDesktopTest, TheKeyAndTheAdUnitIdAreSettingsThatNeverReachTheLog) {
  const std::string key = std::string(80, 'K') + "-_abc1";
  const std::string unit = "fedcba9876543210";
  engine::Config config = engine::Config::Parse(
      R"({"ads": {"appKey": ")" + key + R"(", "adUnitId": ")" + unit + R"("}})", "test");
  auto services = AdsManager::Services::FromConfig(config, &Net());
  EXPECT_EQ(services.sdkKey, key);
  EXPECT_EQ(services.adUnitId, unit);
  // The whole configuration is logged deliberately, so the search below also covers the text most
  // likely to carry both values.
  engine::Log::Info(config.ToLogString());
  // The scene is built by hand because LaunchWith would pass the fixture's own ad unit. The
  // services have to be handed over before EndLoad, since the manager starts with them.
  scene = std::make_unique<engine::Scene>();
  host = std::make_unique<engine::headless::HeadlessHost>(*scene);
  scene->BeginLoad();
  BuildGameScene(*scene);
  Ads().Use(services);
  scene->EndLoad();
  host->RunFrames(3);
  EXPECT_EQ(Net().GivenSdkKey(), key);
  EXPECT_EQ(Net().LoadRequests(), std::vector<std::string>{unit});
  // A failed load, the open debugger and a retry after 3 s give the code more occasions to write a
  // log line before all lines are searched.
  Fire(AdsProvider::Callback::FailedToLoad);
  AdsManager::ShowDebugger();
  host->Advance(3.5);
  for (const auto& line : log.All()) {
    EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(unit), std::string::npos) << line.text;
  }
  auto* text = scene->Find("adsDebuggerText")->GetComponent<engine::Text>();
  EXPECT_EQ(text->text.find(key), std::string::npos);
}

// The ads debugger and the snapshot show the rewarded slot as the game sees it.
class AdsScreensTest : public AdsFixture {};

// After two frames the first request is out, so the failure belongs to it and counts as retry 1.
// The same text object is read again 3.1 s later: the open panel must rewrite it as the slot moves
// from waiting to loading.
TEST_F(AdsScreensTest, TheDebuggerShowsTheSlotAndCloses) {
  LaunchWith(&Net());
  host->RunFrames(2);
  Fire(AdsProvider::Callback::FailedToLoad);
  AdsManager::ShowDebugger();
  host->RunFrames(1);
  engine::GameObject* panel = scene->Find("adsDebugger");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  auto* text = scene->Find("adsDebuggerText")->GetComponent<engine::Text>();
  EXPECT_NE(text->text.find("Slot: waiting to retry"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("Retries: 1"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("load failed (code 0)"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("Provider: headless"), std::string::npos) << text->text;
  host->Advance(3.1);
  EXPECT_NE(text->text.find("Slot: loading"), std::string::npos) << "it follows the slot";
  EXPECT_EQ(Tap(scene->Find("closeAdsDebugger")), engine::UiResult::Done);
  EXPECT_FALSE(panel->activeInHierarchy());
}

// Takes two snapshots, one with the video loaded and one after the reward but before the close. In
// the second, ready is false because showing uses the video up, speedOn is already true, and the
// award type 4 is the flash-speed one.
TEST_F(AdsScreensTest, TheSnapshotFollowsTheSlot) {
  LaunchWith(&Net());
  host->RunFrames(2);
  Fire(AdsProvider::Callback::Loaded);
  nlohmann::json ready = AdsSnapshot(*scene);
  EXPECT_EQ(ready["ready"], true);
  EXPECT_EQ(ready["requests"], 1);
  EXPECT_EQ(ready["showing"], false);
  Ads().ShowRewardBasedVideo(AdsManager::kFlashSpeedAward);
  Fire(AdsProvider::Callback::Rewarded);
  nlohmann::json shown = AdsSnapshot(*scene);
  EXPECT_EQ(shown["ready"], false);
  EXPECT_EQ(shown["showing"], true);
  EXPECT_EQ(shown["awardType"], 4);
  EXPECT_EQ(shown["speedOn"], true);
  EXPECT_EQ(shown["state"], "showing");
}

}  // namespace
}  // namespace brisquel::testing
