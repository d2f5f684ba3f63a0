#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisquel {

class GameManager;
class EquipmentManager;

/// Switches the interface's panels, keeps the coin counters up to date, toggles the sound and
/// tracks which seats are switched on. Lives on the interface canvas, found by its tag.
class UIManager : public engine::Component {
 public:
  static inline bool gameQuit = false;
  static inline std::array<bool, 4> enabledPlayers{};
  static inline int enabledPlayersCount = 4;
  static inline bool animateCoins = false;

  engine::GameObject* panelMain = nullptr;
  engine::GameObject* panelPlayers = nullptr;
  engine::GameObject* panelGame = nullptr;
  engine::GameObject* panelLeave = nullptr;
  engine::GameObject* buttonFlashVideo = nullptr;
  engine::GameObject* inGameBackButton = nullptr;
  engine::GameObject* playButton = nullptr;

  GameManager* gManager = nullptr;
  EquipmentManager* equManager = nullptr;

  /// The balance the coin texts show.
  int coinsShown = 0;

  void UpdateUIValues(int coins);
  void ShowPanelGame(bool show);

  static void ResetStatics() {
    gameQuit = false;
    enabledPlayers.fill(false);
    enabledPlayersCount = 4;
    animateCoins = false;
  }
};

}  // namespace brisquel
