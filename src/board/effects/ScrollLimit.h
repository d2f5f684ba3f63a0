#pragma once

#include "engine/Component.h"

namespace engine {
class RectTransform;
}

namespace brisquel {

/// Opens a scroll list at its start each time it is shown. On the list.
class ScrollLimit : public engine::Component {
 public:
  /// The content rectangle of the list.
  engine::RectTransform* scrollRect = nullptr;

  void OnEnable() override;
};

}  // namespace brisquel
