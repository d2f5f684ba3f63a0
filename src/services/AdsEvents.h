#pragma once

#include "engine/EventSlot.h"

namespace brisquel {

/// The rewarded-video events the ads component raises: a video is loaded, a video was watched to
/// its reward (with the award type). `EventManager` names these slots on the bus.
class AdsEvents {
 public:
  static inline EventSlot<> onRewardVideoLoaded;
  static inline EventSlot<int> onRewarded;

  static void TriggerOnRewardVideoLoaded() { onRewardVideoLoaded.Raise(); }
  static void TriggerOnRewarded(int type) { onRewarded.Raise(type); }
  static void ResetStatics() {
    onRewardVideoLoaded.Clear();
    onRewarded.Clear();
  }
};

}  // namespace brisquel
