#pragma once

#include "engine/Component.h"

namespace brisquel {

class UIManager;

/// On the winner panel: shows the full-screen overlay with the panel and, when the panel closes,
/// hides it again and puts the real balance back on every coin text.
class WinnerHelper : public engine::Component {
 public:
  UIManager* uiManager = nullptr;
  engine::GameObject* panelOverlay = nullptr;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace brisquel
