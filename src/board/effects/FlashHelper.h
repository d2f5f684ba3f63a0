#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace brisquel {

/// Makes a flash overlay invisible whenever its panel opens, so that a flash cut short when the
/// panel closed never shows as a white sheet. On the panel.
class FlashHelper : public engine::Component {
 public:
  engine::Image* flashImage = nullptr;

  void OnEnable() override;
};

}  // namespace brisquel
