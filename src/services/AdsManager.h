#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Config;
class GameObject;
}  // namespace engine

namespace brisquel {

class AdsProvider;
class CentralObject;
struct AdReward;

/// Rewarded videos: starts the advertising SDK, keeps one video loaded, shows it on request and
/// turns the SDK's callbacks into bus events (a video loaded, an equipment reward, flash speed)
/// and analytics events. A failed load or display loads again after AD_REQUEST_IN_TIME seconds,
/// for as long as failures go on. Sits on a child of the central application object and
/// registers itself there when it starts; its provider is handed to it before that, and without
/// one no video is ever ready.
class AdsManager : public engine::Component {
 public:
  static inline int AD_REQUEST_IN_TIME = 3;
  static inline bool rewardVideoReady = false;
  static inline int awardType = 0;
  /// The award type of the flash-speed video; 0 to 3 are the shop's four families.
  static constexpr int kFlashSpeedAward = 4;

  /// The SDK and the app's settings for it, owned by the caller and outliving this component.
  struct Services {
    AdsProvider* provider = nullptr;
    /// Set on the SDK; never written to the log.
    std::string sdkKey;
    std::string adUnitId;

    /// The key and the ad-unit id from ads.appKey and ads.adUnitId.
    static Services FromConfig(const engine::Config& config, AdsProvider* provider);
  };

  /// Where the rewarded slot is, for the debugger and snapshots.
  enum class SlotState { NotLoaded, Loading, Ready, Showing, WaitingToRetry };
  static const char* SlotStateName(SlotState state);

  CentralObject* gManager = nullptr;
  bool speedOn = false;
  /// The debugger's panel, shown by ShowDebugger; wired by the scene.
  engine::GameObject* debugger = nullptr;

  /// Call before the component starts.
  void Use(Services services);

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  bool NeedsFrames() const override;

  /// Asks the SDK for a video. Does nothing while one is loading or ready, and before the SDK
  /// has started (its start requests one).
  void RequestRewardBasedVideo();
  /// Shows the ready video for award `type`; in every case hides the flash-speed button and
  /// clears rewardVideoReady. With no video ready nothing is shown and the next one is loaded.
  void ShowRewardBasedVideo(int type);
  /// Opens the debugger's panel over the screen.
  static void ShowDebugger();

  void HandleRewardBasedVideoLoaded(const std::string& adUnitId);
  void HandleRewardBasedVideoFailedToLoad(const std::string& adUnitId, int errorCode);
  void HandleRewardBasedVideoRewarded(const std::string& adUnitId, const AdReward& reward);
  void HandleRewardBasedVideoClosed(const std::string& adUnitId);
  /// The user clicked the video.
  void HandleRewardBasedVideoLeftApplication(const std::string& adUnitId);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);

  AdsProvider* Provider() const { return services.provider; }
  bool SdkStarted() const { return sdkStarted; }
  SlotState State() const;
  bool Showing() const { return showing; }
  /// Load requests passed to the SDK so far.
  int LoadRequests() const { return loadRequests; }
  /// Reloads scheduled after a failure so far.
  int Retries() const { return retries; }
  /// The last failure, such as "load failed (code 204)"; empty until one happens.
  const std::string& LastError() const { return lastError; }
  /// Seconds until the scheduled reload, if one is waiting.
  std::optional<double> RetryIn() const;

  static void ResetStatics() {
    AD_REQUEST_IN_TIME = 3;
    rewardVideoReady = false;
    awardType = 0;
  }

 private:
  void OnSdkInitialized();
  void ScheduleRetry(std::string error);
  void ShowFlashButton(bool shown) const;

  Services services;
  bool sdkStarted = false;
  int subscription = 0;
  bool loading = false;
  bool showing = false;
  int loadRequests = 0;
  int retries = 0;
  std::string lastError;
  std::optional<double> retryAt;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace brisquel
