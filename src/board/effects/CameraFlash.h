#pragma once

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace brisquel {

class SoundPlayer;

/// A camera-flash burst over the screen, with the click of the start field: shown by whoever
/// wants the flash, it plays "cameraFlash" and hides itself when that ends. On the flash object,
/// with its animator.
class CameraFlash : public engine::Component {
 public:
  /// The audio component; without it the flash is silent.
  SoundPlayer* aManager = nullptr;
  /// Its own animator, taken when the component is created.
  engine::Animator* anim = nullptr;

  void Awake() override;
  void OnEnable() override;

  /// Called by "cameraFlash" as it ends.
  void SelfClose();
};

}  // namespace brisquel
