#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/EventManager.h"
#include "rules/MatchFixture.h"
#include "services/AdsManager.h"
#include "services/AdsProvider.h"
#include "services/HeadlessAds.h"
#include "services/RemoteServicesManager.h"

namespace brisquel::testing {

/// The real game scene with an advertising provider handed to AdsManager before it starts, as
/// the run harness hands it, and a record of the bus events the videos raise.
class AdsFixture : public MatchFixture {
 protected:
  static constexpr const char* kAdUnit = "0123456789abcdef";

  void SetUp() override {
    MatchFixture::SetUp();
    network = std::make_unique<HeadlessAds>();
    rewarded.clear();
    flashSpeedOn = 0;
    videosLoaded = 0;
    EventManager::onRewarded +=
        {this, &kRewardedTag, [this](int type) { rewarded.push_back(type); }};
    EventManager::onFlashSpeedOn += {this, &kFlashTag, [this] { ++flashSpeedOn; }};
    EventManager::onRewardVideoLoaded += {this, &kLoadedTag, [this] { ++videosLoaded; }};
  }

  /// Builds the scene, hands over `provider` and runs the first frame.
  void LaunchWith(AdsProvider* provider, const std::string& sdkKey = "") {
    scene = std::make_unique<engine::Scene>();
    host = std::make_unique<engine::headless::HeadlessHost>(*scene);
    scene->BeginLoad();
    BuildGameScene(*scene);
    Ads().Use({provider, sdkKey, kAdUnit});
    scene->EndLoad();
    host->RunFrames(1);
  }

  /// Seats `seats` on (the others off), `cpu` of them robots; launches with `provider` and
  /// presses play.
  void StartMatchWith(AdsProvider* provider, std::vector<int> seats, std::vector<int> cpu) {
    StoreSeats(seats, cpu);
    LaunchWith(provider);
    GameManager::instance->uiManager->Play();
    Players().SetPlayers();
    host->RunFrames(1);
  }

  /// The home seat's first throw of the match: the moment flash speed is offered.
  void ThrowFirstDie() {
    Dice({2});
    ASSERT_EQ(TapDie(1), engine::UiResult::Done);
  }

  AdsManager& Ads() { return *scene->Find("GameManager/AdsManager")->GetComponent<AdsManager>(); }
  engine::GameObject& FlashButton() { return *scene->Find("buttonFlashVideo"); }

  /// Fires a callback of the headless network and runs the frame that delivers it.
  void Fire(AdsProvider::Callback callback) {
    Net().Fire(callback);
    host->RunFrames(1);
  }
  /// The headless network has a video ready and the game has heard of it.
  void LoadVideo() {
    Fire(AdsProvider::Callback::Loaded);
    ASSERT_TRUE(AdsManager::rewardVideoReady);
  }

  long Logged(const std::string& name) const {
    auto events = RemoteServicesManager::LoggedEvents();
    return std::count(events.begin(), events.end(), name);
  }

  /// The network of this case; it outlives the scene, as the harness's does.
  HeadlessAds& Net() { return *network; }

  std::unique_ptr<HeadlessAds> network;
  std::vector<int> rewarded;
  int flashSpeedOn = 0;
  int videosLoaded = 0;

 private:
  static constexpr int kRewardedTag = 0;
  static constexpr int kFlashTag = 0;
  static constexpr int kLoadedTag = 0;
};

}  // namespace brisquel::testing
