#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Turns a seat corner (avatar and die) to face its player.
class AvatarController : public engine::Component {
 public:
  static inline int avatar1state = 0;
  static inline int avatar2state = 0;
  static inline int avatar3state = 0;
  static inline int avatar4state = 0;
  static void ResetStatics() { avatar1state = avatar2state = avatar3state = avatar4state = 0; }
};

}  // namespace brisquel
