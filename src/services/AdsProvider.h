#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Config;
}

namespace brisquel {

/// The reward an advertising network names with a rewarded video. The game grants what it asked
/// for instead, so nothing reads this beyond the callback.
struct AdReward {
  std::string label;
  double amount = 0;
};

/// The advertising SDK as the game uses it: one rewarded video per ad unit, loaded, asked
/// whether ready and shown. Its six callbacks, and the one that tells it is initialised, arrive
/// through the main-thread queue, never from inside the call that caused them. Owned by whoever
/// starts the services, outliving each scene; used on the main thread only.
class AdsProvider {
 public:
  /// The rewarded-video callbacks.
  enum class Callback { Loaded, FailedToLoad, Rewarded, Closed, Clicked, FailedToDisplay };

  /// "loaded", "failedToLoad", "rewarded", "closed", "clicked", "failedToDisplay".
  static const char* CallbackName(Callback callback);
  static std::optional<Callback> CallbackFromName(std::string_view name);

  struct Handlers {
    std::function<void(const std::string& adUnitId)> loaded;
    std::function<void(const std::string& adUnitId, int errorCode)> failedToLoad;
    std::function<void(const std::string& adUnitId, const AdReward& reward)> rewarded;
    /// The video was closed (hidden), with or without its reward.
    std::function<void(const std::string& adUnitId)> closed;
    /// The user followed the video's link and left the game for it.
    std::function<void(const std::string& adUnitId)> clicked;
    std::function<void(const std::string& adUnitId, int errorCode)> failedToDisplay;
  };

  virtual ~AdsProvider();
  AdsProvider(const AdsProvider&) = delete;
  AdsProvider& operator=(const AdsProvider&) = delete;

  /// Kept for the network; never written to the log.
  void SetSdkKey(std::string key) { sdkKey = std::move(key); }
  /// Starts the SDK afresh (a new start of the game forgets what an earlier one loaded or
  /// showed); `initialized` runs later through the main-thread queue.
  void Initialize(std::function<void()> initialized);
  /// Replaces the handlers of the six callbacks; callbacks already queued reach the new ones.
  /// Returns the subscription's id for Unsubscribe.
  int Subscribe(Handlers handlers);
  /// When `subscription` is the current one, no handler hears a callback from now on, queued
  /// ones included.
  void Unsubscribe(int subscription);

  void Load(const std::string& adUnitId) { StartLoad(adUnitId); }
  bool IsReady(const std::string& adUnitId) const { return Ready(adUnitId); }
  /// Shows the loaded video; without one nothing happens.
  void Show(const std::string& adUnitId) { StartShow(adUnitId); }

  /// Moves on what takes time (a load, a video that plays); the ads component calls it once a
  /// frame.
  virtual void Tick() {}
  /// True while Tick has something to move on in the coming frames.
  virtual bool Busy() const { return false; }
  /// How the debugger names this provider.
  virtual const char* Name() const = 0;

 protected:
  AdsProvider();

  /// Forgets every loaded and shown video, as a new process would.
  virtual void Restart() {}
  virtual void StartLoad(const std::string& adUnitId) = 0;
  virtual bool Ready(const std::string& adUnitId) const = 0;
  virtual void StartShow(const std::string& adUnitId) = 0;

  const std::string& SdkKey() const { return sdkKey; }
  /// Runs the handler of `callback` through the main-thread queue, unless this provider is gone
  /// by then; the handlers subscribed when it runs are the ones called.
  void Deliver(Callback callback, const std::string& adUnitId, int errorCode = 0,
               AdReward reward = {});

 private:
  void Run(Callback callback, const std::string& adUnitId, int errorCode,
           const AdReward& reward) const;

  std::shared_ptr<int> alive;
  Handlers handlers;
  int subscriptionId = 0;
  std::string sdkKey;
};

/// The provider a person's game uses, chosen by ads.provider: "desktop" (the in-game video of
/// DesktopAds) or "none" (no video is ever ready). Any other value costs one error line and
/// means none.
std::unique_ptr<AdsProvider> MakeAdsProvider(const engine::Config& config);

}  // namespace brisquel
