#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"

namespace brisquel {

class Player;
class Pin;

/// Sets up a match and hands the die from seat to seat.
class PlayersManager : public engine::Component {
 public:
  static inline std::array<Player*, 4> allPlayers{};
  static inline std::array<Pin*, 16> allPins{};
  static inline std::vector<int> activePlayers;
  static inline int ACTIVE_PLAYER = 1;
  static inline int CURRENT_GAME_MODE = 0;
  static inline int AUTO_MOVE = 0;
  static inline bool FLASH_SPEED_ON = false;
  static inline bool LOAD_FLASH_VIDEO = false;
  static inline bool soundReady = false;
  static inline bool firstDiceTouched = false;

  /// Gives all sixteen pin avatar images the neutral picture.
  void ClearPinAvatars();
  /// Starts a match with the seats switched on.
  void SetPlayers();

  static void ResetStatics() {
    allPlayers.fill(nullptr);
    allPins.fill(nullptr);
    activePlayers.clear();
    ACTIVE_PLAYER = 1;
    CURRENT_GAME_MODE = 0;
    AUTO_MOVE = 0;
    FLASH_SPEED_ON = false;
    LOAD_FLASH_VIDEO = false;
    soundReady = false;
    firstDiceTouched = false;
  }
};

}  // namespace brisquel
