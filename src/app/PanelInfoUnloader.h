#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisquel {

/// Shows the rules panel's two illustrations while the panel is shown and hides them with it, so
/// their pictures are drawn only then. On the rules panel.
class PanelInfoUnloader : public engine::Component {
 public:
  engine::GameObject* infoBall = nullptr;
  engine::GameObject* infoPins = nullptr;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace brisquel
