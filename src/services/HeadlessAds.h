#pragma once

#include <string>
#include <vector>

#include "services/AdsProvider.h"

namespace brisquel {

/// The advertising network of tests and scripts: nothing loads or plays by itself; each callback
/// is fired by hand and arrives through the main-thread queue, as the real SDK's do. A fired
/// load makes a video ready until it is shown or a later load fails. Records what the game
/// asked for.
class HeadlessAds final : public AdsProvider {
 public:
  static constexpr const char* kRewardLabel = "reward";

  /// Delivers `callback` for the ad unit last asked for.
  void Fire(Callback callback, int errorCode = 0);

  /// The ad-unit id of every load request, oldest first.
  const std::vector<std::string>& LoadRequests() const { return loads; }
  /// The ad-unit id of every video shown, oldest first.
  const std::vector<std::string>& Shows() const { return shows; }
  int Initializations() const { return initializations; }
  /// The SDK key the game set, for checks that it arrives unchanged.
  const std::string& GivenSdkKey() const { return SdkKey(); }
  const char* Name() const override { return "headless"; }

 private:
  void Restart() override;
  void StartLoad(const std::string& adUnitId) override;
  bool Ready(const std::string& adUnitId) const override;
  void StartShow(const std::string& adUnitId) override;

  std::string adUnit;
  bool ready = false;
  std::vector<std::string> loads;
  std::vector<std::string> shows;
  int initializations = 0;
};

}  // namespace brisquel
