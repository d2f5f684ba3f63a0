#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace brisquel {

/// The lightning of the flash-speed button: a tap on the button hides it, plays the bolt over it
/// and then asks for the flash-speed video. A component of the central application object.
class FlashAnimator : public engine::Component {
 public:
  /// The flash-speed video button.
  engine::GameObject* flashButton = nullptr;
  /// The image that plays the sequence, shown only while it plays.
  engine::Image* flashSprite = nullptr;
  std::array<engine::Handle<engine::Sprite>, 9> frames{};
  /// Seconds per frame.
  float delay = 0.08f;

  void OnDisable() override;

  /// The flash-speed video button's action.
  void FlashAnimate();

 private:
  engine::Step Sequence();
};

}  // namespace brisquel
