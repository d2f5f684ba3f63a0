#pragma once

#include "engine/Component.h"

namespace brisquel {

/// One pin of a seat on the board.
class Pin : public engine::Component {
 public:
  /// Shows pin design `num` in this pin's seat colour.
  void SetPinSprite(int num);
};

}  // namespace brisquel
