#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Turns the board so that the home seat sits in the same screen corner.
class TableRotate : public engine::Component {
 public:
  /// The board's quarter turns, 0 to 3.
  static inline int step = 0;
  static void ResetStatics() { step = 0; }
};

}  // namespace brisquel
