#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/MainThread.h"
#include "engine/Time.h"
#include "services/AdsFixture.h"

namespace brisquel::testing {
namespace {

using Callback = AdsProvider::Callback;

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, StartUpRegistersStartsTheSdkAndRequestsOneVideoOnceItIsUp) {
  const std::string key(86, 'k');
  scene = std::make_unique<engine::Scene>();
  host = std::make_unique<engine::headless::HeadlessHost>(*scene);
  scene->BeginLoad();
  BuildGameScene(*scene);
  Ads().Use({&Net(), key, kAdUnit});
  scene->EndLoad();
  host->RunFrames(1);
  EXPECT_EQ(GameManager::instance->GetAdsManager(), &Ads());
  EXPECT_EQ(Net().GivenSdkKey(), key);
  EXPECT_EQ(Net().Initializations(), 1);
  host->RunFrames(2);
  EXPECT_TRUE(Ads().SdkStarted());
  EXPECT_EQ(Net().LoadRequests(), std::vector<std::string>{kAdUnit}) << "one video, at start";
  EXPECT_FALSE(AdsManager::rewardVideoReady) << "not before the network says so";
  // Asking again while that load is on its way sends nothing more.
  Ads().RequestRewardBasedVideo();
  EXPECT_EQ(Net().LoadRequests().size(), 1u);
  LoadVideo();
  EXPECT_EQ(videosLoaded, 1);
  Ads().RequestRewardBasedVideo();
  EXPECT_EQ(Net().LoadRequests().size(), 1u) << "a video is ready already";
  EXPECT_FALSE(log.Contains(key));
  for (const auto& line : log.All()) EXPECT_EQ(line.text.find(key), std::string::npos);
}

// A failed load or display leaves the slot empty and loads again 3 s later, for as long as the
// failures go on; the shop opened from a match (time scale 0) still gets its reload.
TEST_F(AdsManagerTest, FailuresLoadAgainEveryThreeSeconds) {
  struct Case {
    const char* name;
    float timeScale;
    bool display;  // the failure is a display failure of a flash-speed video
  };
  const Case cases[] = {
      {"load failures", 1.0f, false},
      {"load failures under a frozen board", 0.0f, false},
      {"display failures", 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartMatchWith(&Net(), {1, 3}, {3});
    ThrowFirstDie();
    ASSERT_EQ(Net().LoadRequests().size(), 1u);
    engine::Time::timeScale = c.timeScale;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      if (c.display) {
        LoadVideo();
        ASSERT_TRUE(FlashButton().activeSelf());
        Ads().ShowRewardBasedVideo(AdsManager::kFlashSpeedAward);
        Fire(Callback::FailedToDisplay);
        EXPECT_FALSE(Ads().speedOn);
        EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
        EXPECT_EQ(flashSpeedOn, 0);
      } else {
        Fire(Callback::FailedToLoad);
      }
      EXPECT_FALSE(AdsManager::rewardVideoReady);
      EXPECT_FALSE(FlashButton().activeSelf());
      EXPECT_EQ(Ads().State(), AdsManager::SlotState::WaitingToRetry);
      std::size_t before = Net().LoadRequests().size();
      host->Advance(2.9);
      EXPECT_EQ(Net().LoadRequests().size(), before) << "too early";
      host->Advance(0.15);
      EXPECT_EQ(Net().LoadRequests().size(), before + 1) << "the reload is late";
      EXPECT_EQ(Ads().State(), AdsManager::SlotState::Loading);
    }
    EXPECT_EQ(Ads().Retries(), 3);
    TearDown();
  }
}

// The flash-speed video: the reward alone changes nothing on the board; the close after it
// switches flash speed on, once, and loads the next video. Closed before the reward, nothing.
TEST_F(AdsManagerTest, AFlashVideoSwitchesFlashSpeedOnOnlyWhenClosedAfterItsReward) {
  for (bool rewardFirst : {true, false}) {
    SCOPED_TRACE(rewardFirst ? "closed after the reward" : "closed before the reward");
    SetUp();
    StartMatchWith(&Net(), {1, 3}, {3});
    ThrowFirstDie();
    LoadVideo();
    EXPECT_TRUE(FlashButton().activeSelf()) << "a CPU seat plays and flash speed is off";
    Ads().ShowRewardBasedVideo(AdsManager::kFlashSpeedAward);
    EXPECT_EQ(Net().Shows().size(), 1u);
    EXPECT_TRUE(Ads().Showing());
    if (rewardFirst) {
      Fire(Callback::Rewarded);
      EXPECT_TRUE(Ads().speedOn);
      EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON) << "flash speed waits for the close";
      EXPECT_EQ(flashSpeedOn, 0);
    }
    std::size_t loadsBefore = Net().LoadRequests().size();
    Fire(Callback::Closed);
    EXPECT_EQ(PlayersManager::FLASH_SPEED_ON, rewardFirst);
    EXPECT_EQ(flashSpeedOn, rewardFirst ? 1 : 0);
    EXPECT_EQ(Logged("SPEED_VIDEO_AD_REWARDED"), rewardFirst ? 1 : 0);
    EXPECT_FALSE(Ads().speedOn);
    EXPECT_FALSE(Ads().Showing());
    EXPECT_TRUE(rewarded.empty()) << "flash speed is no shop reward";
    EXPECT_EQ(Net().LoadRequests().size(), loadsBefore + 1) << "the next video loads at once";
    // A second close of the same video switches nothing on again.
    Fire(Callback::Closed);
    EXPECT_EQ(flashSpeedOn, rewardFirst ? 1 : 0);
    TearDown();
  }
}

TEST_F(AdsManagerTest, AShopVideoRaisesTheRewardedEventWithItsAwardType) {
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(type);
    SetUp();
    StartMatchWith(&Net(), {1, 3}, {3});
    ThrowFirstDie();
    LoadVideo();
    Ads().ShowRewardBasedVideo(type);
    EXPECT_EQ(AdsManager::awardType, type);
    Fire(Callback::Rewarded);
    EXPECT_EQ(rewarded, std::vector<int>{type});
    Fire(Callback::Closed);
    EXPECT_EQ(rewarded, std::vector<int>{type});
    EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
    EXPECT_EQ(flashSpeedOn, 0);
    EXPECT_EQ(Logged("SPEED_VIDEO_AD_REWARDED"), 0);
    TearDown();
  }
}

TEST_F(AdsManagerTest, ShowingClearsReadyAndHidesTheFlashButton) {
  StartMatchWith(&Net(), {1, 3}, {3});
  ThrowFirstDie();
  LoadVideo();
  ASSERT_TRUE(FlashButton().activeSelf());
  Ads().ShowRewardBasedVideo(1);
  EXPECT_FALSE(AdsManager::rewardVideoReady);
  EXPECT_FALSE(FlashButton().activeSelf());
  EXPECT_EQ(Net().Shows().size(), 1u);
  EXPECT_EQ(Ads().State(), AdsManager::SlotState::Showing);
}

// A show with no video at the network plays nothing and grants nothing. With the slot empty
// (the game believed a video ready that the network no longer has, or a reload waits) the next
// video is asked for at once, since nobody else would before the next match.
TEST_F(AdsManagerTest, AShowWithoutAReadyVideoShowsNothingAndLoadsTheNext) {
  StartMatchWith(&Net(), {1, 3}, {3});
  ThrowFirstDie();
  ASSERT_EQ(Ads().State(), AdsManager::SlotState::Loading);
  Ads().ShowRewardBasedVideo(2);
  EXPECT_TRUE(Net().Shows().empty());
  EXPECT_EQ(Net().LoadRequests().size(), 1u) << "the load on its way is enough";

  Fire(Callback::FailedToLoad);
  AdsManager::rewardVideoReady = true;
  Ads().ShowRewardBasedVideo(2);
  EXPECT_TRUE(Net().Shows().empty());
  EXPECT_FALSE(AdsManager::rewardVideoReady);
  EXPECT_EQ(Net().LoadRequests().size(), 2u) << "no wait for the reload";
  EXPECT_EQ(Ads().State(), AdsManager::SlotState::Loading);
  host->Advance(3.1);
  EXPECT_EQ(Net().LoadRequests().size(), 2u) << "the reload it replaced does not come on top";
  EXPECT_TRUE(rewarded.empty());
}

// The button is offered on load only when the match has a CPU seat and flash speed is off.
TEST_F(AdsManagerTest, TheFlashButtonIsOfferedOnLoadOnlyForACpuMatchWithoutFlashSpeed) {
  struct Case {
    const char* name;
    std::vector<int> cpu;
    bool flashOn;
    bool shown;
  };
  const Case cases[] = {
      {"CPU seat, flash speed off", {3}, false, true},
      {"CPU seat, flash speed on", {3}, true, false},
      {"persons only", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartMatchWith(&Net(), {1, 3}, c.cpu);
    ThrowFirstDie();
    PlayersManager::FLASH_SPEED_ON = c.flashOn;
    LoadVideo();
    EXPECT_EQ(FlashButton().activeSelf(), c.shown);
    EXPECT_EQ(videosLoaded, 1);
    TearDown();
  }
}

TEST_F(AdsManagerTest, AClickOnTheVideoIsLogged) {
  LaunchWith(&Net());
  host->RunFrames(2);
  LoadVideo();
  Ads().ShowRewardBasedVideo(0);
  Fire(Callback::Clicked);
  EXPECT_EQ(Logged("REWARD_VIDEO_AD_CLICK"), 1);
  EXPECT_TRUE(Ads().Showing()) << "the video goes on";
}

TEST_F(AdsManagerTest, WithoutAProviderNoVideoIsEverReady) {
  StartMatchWith(nullptr, {1, 3}, {3});
  Ads().RequestRewardBasedVideo();
  host->Advance(10);
  Ads().ShowRewardBasedVideo(4);
  host->Advance(1);
  EXPECT_FALSE(AdsManager::rewardVideoReady);
  EXPECT_FALSE(FlashButton().activeSelf());
  EXPECT_EQ(Ads().LoadRequests(), 0);
}

// The provider outlives the scene: a callback still queued when the scene goes reaches no one,
// and the next start's manager hears only its own.
TEST_F(AdsManagerTest, CallbacksOutliveNoScene) {
  LaunchWith(&Net());
  host->RunFrames(2);
  Net().Fire(Callback::Loaded);
  host.reset();
  scene.reset();
  engine::MainThread::Drain();
  EXPECT_EQ(videosLoaded, 0);
  EXPECT_FALSE(AdsManager::rewardVideoReady);
  ResetProcessState();
  LaunchWith(&Net());
  host->RunFrames(2);
  EXPECT_EQ(Net().Initializations(), 2);
  EXPECT_EQ(Net().LoadRequests().size(), 2u);
  LoadVideo();
  EXPECT_EQ(Ads().State(), AdsManager::SlotState::Ready);
}

}  // namespace
}  // namespace brisquel::testing
