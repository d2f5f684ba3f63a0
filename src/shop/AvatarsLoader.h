#pragma once

namespace brisquel {

/// The avatar picker's shared state: the seat being edited and the avatar chosen for it.
class AvatarsLoader {
 public:
  static inline int forPlayer = 1;
  static inline int selectedAvatar = 1;
  static void ResetStatics() { forPlayer = selectedAvatar = 1; }
};

}  // namespace brisquel
