#pragma once

#include <cstddef>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace brisquel {

/// The end-of-match display's celebration: fireworks with the fanfare for 2.5 s, and the
/// play-again button for as long as the display is open. On the end-of-match display.
class FireWorks : public engine::Component {
 public:
  /// Seconds the fireworks are shown.
  static constexpr float kShowSeconds = 2.5f;
  /// The picture shown still under reduced motion (0-based): the burst at its fullest.
  static constexpr std::size_t kStillFrame = 3;

  /// The fireworks; an animator on it with the "Fireworks" state starts over at each display.
  engine::GameObject* fireWorks = nullptr;
  engine::GameObject* playAgain = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Step HideFireworks();
};

}  // namespace brisquel
