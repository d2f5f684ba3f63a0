/*
 * Runs one rewarded slot as a cycle driven by provider callbacks. Start initialises the provider,
 * whose callback subscribes the handlers and requests the first video; closing a video requests
 * the next, and a failure sets a time at which Update asks again. The static awardType, set when a
 * video is requested for showing, decides what the reward handler grants. The flags loading,
 * showing and rewardVideoReady, together with retryAt, describe the slot and keep requests from
 * overlapping.
 */
#include "services/AdsManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/config/Config.h"
#include "rules/MatchEvents.h"
#include "rules/PlayersManager.h"
#include "services/AdsEvents.h"
#include "services/AdsProvider.h"
#include "services/CentralObject.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

AdsManager::Services AdsManager::Services::FromConfig(const engine::Config& config,
                                                      AdsProvider* provider) {
  return {provider, config.GetString("ads.appKey"), config.GetString("ads.adUnitId")};
}

const char* AdsManager::SlotStateName(SlotState state) {
  switch (state) {
    case SlotState::NotLoaded:
      return "not loaded";
    case SlotState::Loading:
      return "loading";
    case SlotState::Ready:
      return "ready";
    case SlotState::Showing:
      return "showing";
    case SlotState::WaitingToRetry:
      return "waiting to retry";
  }
  return "";
}

void AdsManager::Use(Services s) {
  services = std::move(s);
}

void AdsManager::Start() {
  // Climbs from this object towards the root and stops at the first CentralObject; a gManager that
  // is already set is kept.
  for (engine::GameObject* o = &gameObject(); o && !gManager; o = o->parent()) {
    gManager = o->GetComponent<CentralObject>();
  }
  if (gManager) gManager->SetAdsManager(this);
  AdsProvider* sdk = services.provider;
  if (!sdk) return;
  sdk->SetSdkKey(services.sdkKey);
  // The weak token is tested before `this` is used, because the callback may run after the
  // component is destroyed.
  sdk->Initialize([weak = std::weak_ptr<int>(alive), this] {
    if (!weak.expired()) OnSdkInitialized();
  });
}

void AdsManager::OnSdkInitialized() {
  AdsProvider* sdk = services.provider;
  // The provider outlives this component; a handler must not reach it once it is gone.
  auto guard = [weak = std::weak_ptr<int>(alive)] { return !weak.expired(); };
  // The handlers are passed by position, so their order has to match the fields they fill.
  subscription = sdk->Subscribe({
      [this, guard](const std::string& id) {
        if (guard()) HandleRewardBasedVideoLoaded(id);
      },
      [this, guard](const std::string& id, int code) {
        if (guard()) HandleRewardBasedVideoFailedToLoad(id, code);
      },
      [this, guard](const std::string& id, const AdReward& reward) {
        if (guard()) HandleRewardBasedVideoRewarded(id, reward);
      },
      [this, guard](const std::string& id) {
        if (guard()) HandleRewardBasedVideoClosed(id);
      },
      [this, guard](const std::string& id) {
        if (guard()) HandleRewardBasedVideoLeftApplication(id);
      },
      [this, guard](const std::string& id, int code) {
        if (guard()) OnRewardedAdFailedToDisplayEvent(id, code);
      },
  });
  // Both flags must be set before the request: it returns early while sdkStarted is false or
  // rewardVideoReady is true, and the latter is static, so an earlier component may have left it
  // set.
  sdkStarted = true;
  rewardVideoReady = false;
  RequestRewardBasedVideo();
}

void AdsManager::OnDestroy() {
  if (services.provider && sdkStarted) services.provider->Unsubscribe(subscription);
  // Expires the token that the guards test, so callbacks still on their way do nothing.
  alive.reset();
  // Another manager may have registered since; its entry is left in place.
  if (gManager && gManager->GetAdsManager() == this) gManager->SetAdsManager(nullptr);
}

void AdsManager::Update() {
  if (services.provider) services.provider->Tick();
  // The retry follows the unscaled clock: the shop opened from a match freezes the board's time,
  // and it must still get its video.
  if (retryAt && engine::Time::unscaledTime >= *retryAt) {
    // Cleared here because the request can return early without clearing it, and the elapsed time
    // would then trigger again on the next frame.
    retryAt.reset();
    RequestRewardBasedVideo();
  }
}

bool AdsManager::NeedsFrames() const {
  // A waiting retry needs frames, since Update is what notices that its time has come.
  return retryAt.has_value() || (services.provider && services.provider->Busy());
}

void AdsManager::RequestRewardBasedVideo() {
  if (!services.provider || !sdkStarted || loading || rewardVideoReady) return;
  retryAt.reset();
  // Stays set until the loaded or failed callback arrives, which blocks a second request
  // meanwhile.
  loading = true;
  ++loadRequests;
  services.provider->Load(services.adUnitId);
}

void AdsManager::ShowRewardBasedVideo(int type) {
  awardType = type;
  bool shown = false;
  // The provider itself is asked, as rewardVideoReady may be out of date.
  if (services.provider && sdkStarted && services.provider->IsReady(services.adUnitId)) {
    showing = true;
    shown = true;
    services.provider->Show(services.adUnitId);
  }
  ShowFlashButton(false);
  rewardVideoReady = false;
  // The video thought ready was not: nobody else asks for the next one before the next match.
  if (!shown) RequestRewardBasedVideo();
}

void AdsManager::ShowDebugger() {
  CentralObject* game = CentralObject::Instance();
  AdsManager* ads = game ? game->GetAdsManager() : nullptr;
  if (!ads || !ads->debugger) {
    engine::Log::Info("The ads debugger is not available");
    return;
  }
  ads->debugger->SetActive(true);
}

void AdsManager::HandleRewardBasedVideoLoaded(const std::string& /*adUnitId*/) {
  loading = false;
  rewardVideoReady = true;
  // The button is offered when flash speed is not already on and LOAD_FLASH_VIDEO is set; the
  // event below is raised in either case.
  if (!PlayersManager::FLASH_SPEED_ON && PlayersManager::LOAD_FLASH_VIDEO) ShowFlashButton(true);
  AdsEvents::TriggerOnRewardVideoLoaded();
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& /*adUnitId*/,
                                                    int errorCode) {
  loading = false;
  rewardVideoReady = false;
  ShowFlashButton(false);
  ScheduleRetry("load failed (code " + std::to_string(errorCode) + ")");
}

void AdsManager::HandleRewardBasedVideoRewarded(const std::string& /*adUnitId*/,
                                                const AdReward& /*reward*/) {
  // The network's own reward is not used: the award is the one asked for.
  if (awardType >= 0 && awardType < kFlashSpeedAward) {
    AdsEvents::TriggerOnRewarded(awardType);
  } else if (awardType == kFlashSpeedAward) {
    speedOn = true;
    RemoteServicesManager::LogEvent("SPEED_VIDEO_AD_REWARDED");
  }
  rewardVideoReady = false;
}

void AdsManager::HandleRewardBasedVideoClosed(const std::string& /*adUnitId*/) {
  showing = false;
  rewardVideoReady = false;
  ShowFlashButton(false);
  if (awardType == kFlashSpeedAward) {
    // Set before the event so that listeners see the new value. A video closed without its reward
    // leaves speedOn false, and that is stored as well.
    PlayersManager::FLASH_SPEED_ON = speedOn;
    if (speedOn) MatchEvents::TriggerFlashSpeedOn();
    // The next video must earn its own reward.
    speedOn = false;
  }
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoLeftApplication(const std::string& /*adUnitId*/) {
  RemoteServicesManager::LogEvent("REWARD_VIDEO_AD_CLICK");
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, int errorCode) {
  showing = false;
  rewardVideoReady = false;
  speedOn = false;
  ShowFlashButton(false);
  ScheduleRetry("display failed (code " + std::to_string(errorCode) + ")");
}

AdsManager::SlotState AdsManager::State() const {
  // Several flags can hold at once, and the first match wins: a video on screen hides the other
  // states.
  if (showing) return SlotState::Showing;
  if (rewardVideoReady) return SlotState::Ready;
  if (loading) return SlotState::Loading;
  if (retryAt) return SlotState::WaitingToRetry;
  return SlotState::NotLoaded;
}

std::optional<double> AdsManager::RetryIn() const {
  if (!retryAt) return std::nullopt;
  // The time may have passed before Update acts on it; the result is then 0, not negative.
  return std::max(0.0, *retryAt - engine::Time::unscaledTime);
}

void AdsManager::ScheduleRetry(std::string error) {
  lastError = std::move(error);
  // One reload at a time: a second failure before it does not put it off.
  if (retryAt) return;
  ++retries;
  // With the default of 3 seconds, a failure at 10.0 sets the reload for 13.0. Another at 11.5
  // replaces lastError but leaves the time and the retry count as they were.
  retryAt = engine::Time::unscaledTime + AD_REQUEST_IN_TIME;
}

void AdsManager::ShowFlashButton(bool shown) const {
  // Without a central object or a button there is nothing to switch.
  engine::GameObject* button = gManager ? gManager->FlashVideoButton() : nullptr;
  if (button) button->SetActive(shown);
}

}  // namespace brisquel
