#pragma once

#include "engine/Component.h"

namespace brisquel {

/// A seat: its id, its pins, its die and the state of its turn.
class Player : public engine::Component {
 public:
  static inline bool firstPlayerSet = false;
  static inline int AI_CONTROL = 3;
  static inline int HOME_PLAYER_BOOST = 0;
  static inline int DICE_ONE_BLOCKED = 0;

  int playerId = 1;

  /// Loads the faces of dice design `model`.
  void SetDice(int model);
  /// Puts this seat's avatar on its pins.
  void SetPinAvatar();

  static void ResetStatics() {
    firstPlayerSet = false;
    AI_CONTROL = 3;
    HOME_PLAYER_BOOST = 0;
    DICE_ONE_BLOCKED = 0;
  }
};

}  // namespace brisquel
