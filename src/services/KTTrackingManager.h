#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The advertising-tracking consent wrapper. This platform has no such request, so it only keeps
/// one long-lived instance: a second one destroys its own object at once.
class KTTrackingManager : public engine::Component {
 public:
  static inline KTTrackingManager* sharedInstance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  static int GetiOSVersion() { return -1; }
  static bool CanRequestIDFA() { return false; }
  static void RequestIDFA() {}
  static void OnAuthorisationChanged(int /*status*/) {}
};

}  // namespace brisquel
