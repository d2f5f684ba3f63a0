#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Rewarded videos: loads them, shows them and hands out their rewards. Sits on a child of the
/// central application object and registers itself there when it starts.
class AdsManager : public engine::Component {
 public:
  static inline int AD_REQUEST_IN_TIME = 3;
  static inline bool rewardVideoReady = false;
  static inline int awardType = 0;

  /// Registers itself with the central application object.
  void Start() override;
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo(int type);

  static void ResetStatics() {
    AD_REQUEST_IN_TIME = 3;
    rewardVideoReady = false;
    awardType = 0;
  }
};

}  // namespace brisquel
