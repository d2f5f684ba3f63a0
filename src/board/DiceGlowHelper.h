#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The glow that invites the first throw of a match.
class DiceGlowHelper : public engine::Component {
 public:
  static inline bool firstRun = false;
  static void ResetStatics() { firstRun = false; }
};

}  // namespace brisquel
