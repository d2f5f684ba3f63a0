#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace brisquel {

/// Turns a seat corner (its avatar display) a quarter turn per tap on the avatar, so that a
/// player at that side of the device sees it upright. The four corners' rotations are
/// process-wide and stored under "Avatar1state" … "Avatar4state". One per corner.
class AvatarController : public engine::Component {
 public:
  static inline int avatar1state = 0;
  static inline int avatar2state = 0;
  static inline int avatar3state = 0;
  static inline int avatar4state = 0;

  engine::Animator* avatarAnimator = nullptr;

  void Start() override;
  /// The avatar button's action, `avatar` = seat id − 1.
  void RotateAvatar(int avatar);

  /// The stored rotation state of a corner, index = seat id − 1 (0 to 3).
  static int& State(int avatar);
  /// The animation state that shows a corner at rotation state `state`.
  static std::string StateName(int state);
  static void ResetStatics() { avatar1state = avatar2state = avatar3state = avatar4state = 0; }
};

}  // namespace brisquel
