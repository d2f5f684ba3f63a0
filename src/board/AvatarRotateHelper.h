#pragma once

#include "engine/Component.h"

namespace brisquel {

class Player;

/// Called by a corner's rotation animations at their start and end: locks the corner's button
/// while it turns, hides the rotate-board button once a person has turned a corner by hand, and
/// turns the seat's place badge with the corner. One per corner.
class AvatarRotateHelper : public engine::Component {
 public:
  Player* player = nullptr;
  engine::GameObject* rotateTable = nullptr;
  bool firstSkip = false;

  void OnEnable() override { firstSkip = false; }
  void OnDisable() override;

  void NotInteractable();
  void Interactable();

 private:
  engine::Step AlignBadge();
  void SetButtonInteractable(bool interactable);
};

}  // namespace brisquel
