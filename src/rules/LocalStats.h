#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace brisquel {

/// The five lifetime statistics of the home seat, stored under keys of the same names, and the
/// statistics panel that shows them. The counters are process-wide and live for the whole run.
class LocalStats : public engine::Component {
 public:
  static inline int SIX = 0;
  static inline int EAT = 0;
  static inline int EATEN = 0;
  static inline int WIN = 0;
  static inline int LOSE = 0;

  engine::Text* sixText = nullptr;
  engine::Text* eatHappyText = nullptr;
  engine::Text* eatSadText = nullptr;
  engine::Text* winText = nullptr;
  engine::Text* loseText = nullptr;

  void OnEnable() override;

  /// Writes the five counters and saves the store.
  static void SaveLocalStats();
  static void ResetStatics() { SIX = EAT = EATEN = WIN = LOSE = 0; }
};

}  // namespace brisquel
