/*
 * Stands in for an ad network by keeping a ready flag and lists of requests. Firing a callback
 * updates the flag before delivering it, and showing consumes it, so a second show without a new
 * load records nothing.
 */
#include "services/HeadlessAds.h"

namespace brisquel {

void HeadlessAds::Fire(Callback callback, int errorCode) {
  if (callback == Callback::Loaded) ready = true;
  if (callback == Callback::FailedToLoad) ready = false;
  Deliver(callback, adUnit, errorCode, AdReward{kRewardLabel, 1});
}

void HeadlessAds::Restart() {
  ++initializations;
  ready = false;
}

void HeadlessAds::StartLoad(const std::string& adUnitId) {
  adUnit = adUnitId;
  loads.push_back(adUnitId);
}

bool HeadlessAds::Ready(const std::string& adUnitId) const {
  return ready && adUnitId == adUnit;
}

void HeadlessAds::StartShow(const std::string& adUnitId) {
  if (!Ready(adUnitId)) return;
  ready = false;
  shows.push_back(adUnitId);
}

}  // namespace brisquel
