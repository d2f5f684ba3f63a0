#pragma once

namespace brisquel {

/// The five lifetime statistics of the home seat, stored under keys of the same names.
class LocalStats {
 public:
  static inline int SIX = 0;
  static inline int EAT = 0;
  static inline int EATEN = 0;
  static inline int WIN = 0;
  static inline int LOSE = 0;

  /// Writes the five counters and saves the store.
  static void SaveLocalStats();
  static void ResetStatics() { SIX = EAT = EATEN = WIN = LOSE = 0; }
};

}  // namespace brisquel
