#pragma once

#include "rules/SoundIds.h"

namespace brisquel {

/// Plays the game's sounds by id. The application's audio component is one; the shop, the board
/// and the languages ask for a sound through this and know nothing of the audio setup above.
class SoundPlayer : public SoundIds {
 public:
  /// Plays `sound` on the effects source, unless the sound is off.
  virtual void Play(int sound) = 0;

 protected:
  ~SoundPlayer() = default;
};

}  // namespace brisquel
