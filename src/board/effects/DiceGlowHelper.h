#pragma once

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace brisquel {

/// The glow behind a die: it breathes while the die waits for a tap, and glows once on all four
/// dice when the board has finished turning. On each die's glow, with the glow's animator.
class DiceGlowHelper : public engine::Component {
 public:
  /// Set when the board has turned, so that the glows shown then glow once; cleared when a seat
  /// is prepared for a match and when a single glow ends.
  static inline bool firstRun = false;
  static void ResetStatics() { firstRun = false; }

  /// The glow's own animator, taken when the component is created.
  engine::Animator* anim = nullptr;

  void Awake() override;
  void OnEnable() override;

  /// Called by "DiceGlowOnce" as it ends.
  void OnGlowFinished();
};

}  // namespace brisquel
