#pragma once

#include <string>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsStore.h"

namespace engine::test {

/// What one Save of the kill writer holds: every key carries the round number, so a store
/// that mixes two rounds, or lost one, is told apart from a whole round.
inline void WriteRound(PrefsStore& prefs, int round) {
  // Now and then the whole store is cleared first, so a torn clear would lose keys.
  if (round % 7 == 0) prefs.DeleteAll();
  prefs.SetInt("counter", round);
  for (int i = 0; i < 6; ++i) prefs.SetInt("k" + std::to_string(i), round * 10 + i);
  prefs.SetFloat("half", static_cast<float>(round) * 0.5f);
  prefs.SetString("name", "round " + std::to_string(round));
  if (round % 2 == 1) {
    prefs.SetInt("odd", round);
    prefs.SetString("flip", std::to_string(round));
  } else {
    prefs.DeleteKey("odd");
    prefs.SetInt("flip", round);
  }
}

/// True when the store holds exactly what the Save of `round` left (nothing for round 0).
inline bool HoldsRound(const PrefsStore& prefs, int round) {
  MemoryPrefsStore expected;
  if (round > 0) WriteRound(expected, round);
  return prefs.Entries() == expected.Entries();
}

}  // namespace engine::test
