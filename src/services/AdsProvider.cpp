/*
 * Carries provider events to a single subscriber by way of the main thread's queue. Deliver posts
 * an event together with copies of its data, and Run later picks the matching handler from the
 * current subscription. Posted work holds a weak token, so it is dropped once the provider is
 * destroyed. A factory at the end chooses the provider from the configuration.
 */
#include "services/AdsProvider.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/config/Config.h"
#include "services/DesktopAds.h"

namespace brisquel {

namespace {
// Read in both directions by the two lookups below. A callback without a row would get an empty
// name and could not be found by name.
constexpr std::array<std::pair<AdsProvider::Callback, const char*>, 6> kNames = {{
    {AdsProvider::Callback::Loaded, "loaded"},
    {AdsProvider::Callback::FailedToLoad, "failedToLoad"},
    {AdsProvider::Callback::Rewarded, "rewarded"},
    {AdsProvider::Callback::Closed, "closed"},
    {AdsProvider::Callback::Clicked, "clicked"},
    {AdsProvider::Callback::FailedToDisplay, "failedToDisplay"},
}};
}  // namespace

const char* AdsProvider::CallbackName(Callback callback) {
  for (const auto& [c, name] : kNames) {
    if (c == callback) return name;
  }
  return "";
}

std::optional<AdsProvider::Callback> AdsProvider::CallbackFromName(std::string_view name) {
  for (const auto& [c, n] : kNames) {
    if (name == n) return c;
  }
  return std::nullopt;
}

AdsProvider::AdsProvider() : alive(std::make_shared<int>(0)) {}

AdsProvider::~AdsProvider() = default;

void AdsProvider::Initialize(std::function<void()> initialized) {
  Restart();
  engine::MainThread::Post(
      [weak = std::weak_ptr<int>(alive), initialized = std::move(initialized)] {
        if (!weak.expired() && initialized) initialized();
      });
}

int AdsProvider::Subscribe(Handlers h) {
  // There is one set of handlers, so a new subscriber replaces the previous one.
  handlers = std::move(h);
  return ++subscriptionId;
}

void AdsProvider::Unsubscribe(int subscription) {
  // An outdated number is ignored: after a second Subscribe returned 2, unsubscribing 1 leaves the
  // handlers of 2 in place.
  if (subscription == subscriptionId) handlers = {};
}

void AdsProvider::Deliver(Callback callback, const std::string& adUnitId, int errorCode,
                          AdReward reward) {
  // The id and reward are captured by value, since the caller's own may be gone when the work
  // runs. The handlers are not captured, so an event still queued at Unsubscribe finds none.
  engine::MainThread::Post([this, weak = std::weak_ptr<int>(alive), callback, adUnitId, errorCode,
                            reward = std::move(reward)] {
    if (!weak.expired()) Run(callback, adUnitId, errorCode, reward);
  });
}

void AdsProvider::Run(Callback callback, const std::string& adUnitId, int errorCode,
                      const AdReward& reward) const {
  // A copy: a handler may subscribe others while it runs.
  Handlers h = handlers;
  switch (callback) {
    case Callback::Loaded:
      if (h.loaded) h.loaded(adUnitId);
      break;
    case Callback::FailedToLoad:
      if (h.failedToLoad) h.failedToLoad(adUnitId, errorCode);
      break;
    case Callback::Rewarded:
      if (h.rewarded) h.rewarded(adUnitId, reward);
      break;
    case Callback::Closed:
      if (h.closed) h.closed(adUnitId);
      break;
    case Callback::Clicked:
      if (h.clicked) h.clicked(adUnitId);
      break;
    case Callback::FailedToDisplay:
      if (h.failedToDisplay) h.failedToDisplay(adUnitId, errorCode);
      break;
  }
}

std::unique_ptr<AdsProvider> MakeAdsProvider(const engine::Config& config) {
  const std::string& kind = config.GetString("ads.provider");
  if (kind == "desktop")
    return std::make_unique<DesktopAds>(DesktopAds::Settings::FromConfig(config));
  // Both "none" and an unknown value give a null provider, which AdsManager accepts by never
  // loading a video; only the unknown value is logged.
  if (kind != "none") {
    engine::Log::Error("ads.provider \"" + kind +
                       "\" is neither \"desktop\" nor \"none\"; no rewarded videos this run");
  }
  return nullptr;
}

}  // namespace brisquel
