#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace brisquel {

class EquipmentManager;

/// Prepares the game panel each time it is shown: the sound button's picture, the board-rotation
/// button, the background and pin designs in use, and the colour of the two edge strips.
class PanelGameUnloader : public engine::Component {
 public:
  engine::Image* backGroundUp = nullptr;
  engine::Image* backGroundDown = nullptr;
  /// The game panel's own background image, whose colour the strips take.
  engine::Image* panelBackground = nullptr;
  engine::GameObject* rotateTable = nullptr;
  engine::Image* soundGame = nullptr;
  EquipmentManager* equManager = nullptr;

  void OnEnable() override;
};

}  // namespace brisquel
