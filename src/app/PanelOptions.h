#pragma once

namespace brisquel {

/// The options panel's two stored switches (the panel itself comes with the options screen).
class PanelOptions {
 public:
  static inline int safeIsOn = 0;
  static inline int rollThreeTimesIsOn = 0;
  static void ResetStatics() { safeIsOn = rollThreeTimesIsOn = 0; }
};

}  // namespace brisquel
