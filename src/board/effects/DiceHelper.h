#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace brisquel {

/// The actions of a dice panel's buttons: one button shows and hides the panel; the dice on it
/// take taps and do nothing with them.
class DiceHelper : public engine::Component {
 public:
  engine::GameObject* dicePanel = nullptr;

  /// Shows the panel when hidden, hides it when shown.
  void ButtonClicked();
  void DiceClicked(int dice);
};

}  // namespace brisquel
