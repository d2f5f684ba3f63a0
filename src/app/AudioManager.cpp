/*
 * Loads the effect clips into one handle per sound id and plays them through a single effects
 * source. LoadClips fills the handles and ClipOf turns an id into its handle, so LoadClips has to
 * run before Play has loaded clips to hand on. Play reads the shared SFX_VOLUME at each call.
 */
#include "app/AudioManager.h"

#include "app/GameManager.h"
#include "engine/GameObject.h"

namespace brisquel {

void AudioManager::LoadClips() {
  // The order must match kClipPaths entry by entry: slot 0 is boardHit and path 0 is
  // Sounds/boardHit, so a swap here would play the wrong sound.
  std::array<engine::Handle<engine::AudioClip>*, kSoundCount> slots = {
      &boardHit,       &diceRolling,   &pinAtFinish, &gameFinished,   &pinAtStart, &pinEat,
      &playerFinished, &purchaseCoins, &rollSix,     &avatarSelected, &noMove};
  for (int i = 0; i < kSoundCount; ++i) {
    *slots[static_cast<std::size_t>(i)] =
        engine::Resources::LoadAudio(kClipPaths[static_cast<std::size_t>(i)]);
  }
}

const engine::Handle<engine::AudioClip>* AudioManager::ClipOf(int sound) const {
  switch (sound) {
    case SOUND_BOARD_HIT:
      return &boardHit;
    case SOUND_DICE_ROLLING:
      return &diceRolling;
    case SOUND_PIN_AT_FINISH:
      return &pinAtFinish;
    case SOUND_GAME_FINISHED:
      return &gameFinished;
    case SOUND_PIN_AT_START:
      return &pinAtStart;
    case SOUND_PIN_EAT:
      return &pinEat;
    case SOUND_PLAYER_FINISHED:
      return &playerFinished;
    case SOUND_COINS_PURCHASED:
      return &purchaseCoins;
    case SOUND_ROLL_SIX:
      return &rollSix;
    case SOUND_AVATAR_SELECTED:
      return &avatarSelected;
    case SOUND_NO_MOVE:
      return &noMove;
    default:
      return nullptr;
  }
}

void AudioManager::Play(int sound) {
  // The flag is inverted: 0 means sound is on, so 1 returns here.
  if (GameManager::soundOn != 0) return;
  const auto* clip = ClipOf(sound);
  // An id outside the known sounds gets a null pointer from ClipOf and is ignored.
  if (!clip || !sfxAudio) return;
  sfxAudio->PlayOneShot(*clip, SFX_VOLUME);
}

void AudioManager::PlayBoardHit() {
  if (!sfxAudio || !sfxAudio->gameObject().activeInHierarchy()) return;
  sfxAudio->clip = boardHit;
  sfxAudio->Play();
}

void AudioManager::StopAll() {
  if (sfxAudio) sfxAudio->Stop();
}

int AudioManager::SoundIdOfClip(const std::string& path) {
  for (int i = 0; i < kSoundCount; ++i) {
    if (path == kClipPaths[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

void AudioManager::ResetStatics() {
  SFX_VOLUME = 0.5f;
  MUSIC_VOLUME = 0.5f;
}

}  // namespace brisquel
