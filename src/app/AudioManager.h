#pragma once

#include <array>
#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "services/SoundPlayer.h"

namespace brisquel {

/// Plays the game's sounds: the music source, the effects source and the eleven effect clips.
/// Lives on the central application object for the whole run; the sound ids are `SoundIds`, and
/// the layers below hear it as their `SoundPlayer`.
class AudioManager : public engine::Component, public SoundPlayer {
 public:
  /// The clip resource of each sound id, in id order.
  static constexpr std::array<const char*, kSoundCount> kClipPaths = {
      "Sounds/boardHit",   "Sounds/diceRolling",    "Sounds/pinAtFinish",    "Sounds/gameFinished",
      "Sounds/pinAtStart", "Sounds/pinEat",         "Sounds/playerFinished", "Sounds/purchaseCoins",
      "Sounds/rollSix",    "Sounds/avatarSelected", "Sounds/noMove"};
  static constexpr const char* kMusicPath = "Sounds/music";

  static inline float SFX_VOLUME = 0.5f;
  static inline float MUSIC_VOLUME = 0.5f;

  engine::AudioSource* backgroundMusic = nullptr;
  engine::AudioSource* sfxAudio = nullptr;
  engine::Handle<engine::AudioClip> boardHit, diceRolling, pinAtFinish, gameFinished, pinAtStart,
      pinEat, playerFinished, purchaseCoins, rollSix, avatarSelected, noMove;

  /// Loads the eleven clips from their resource paths.
  void LoadClips();
  void Play(int sound) override;
  void PlayBoardHit();
  void StopAll();
  engine::AudioSource* GetBackgroundAudio() const { return backgroundMusic; }
  engine::AudioSource* GetSfxAudio() const { return sfxAudio; }

  /// The sound id whose clip has this resource path, or -1.
  static int SoundIdOfClip(const std::string& path);
  static void ResetStatics();

 private:
  const engine::Handle<engine::AudioClip>* ClipOf(int sound) const;
};

}  // namespace brisquel
