#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Gives the seats their places and shows the winner display.
class WinnerManager : public engine::Component {
 public:
  /// The home seat takes part in the match.
  static inline bool youActive = false;
  /// Clears the place badges.
  void ResetWinners();
  static void ResetStatics() { youActive = false; }
};

}  // namespace brisquel
