#pragma once

namespace brisquel {

/// The game's sound ids, in the order of their clips. The match asks for them by id
/// (`MatchEvents::onSoundRequested`); `AudioManager` plays them and names them as its own.
struct SoundIds {
  static constexpr int SOUND_BOARD_HIT = 0;
  static constexpr int SOUND_DICE_ROLLING = 1;
  static constexpr int SOUND_PIN_AT_FINISH = 2;
  static constexpr int SOUND_GAME_FINISHED = 3;
  static constexpr int SOUND_PIN_AT_START = 4;
  static constexpr int SOUND_PIN_EAT = 5;
  static constexpr int SOUND_PLAYER_FINISHED = 6;
  static constexpr int SOUND_COINS_PURCHASED = 7;
  static constexpr int SOUND_ROLL_SIX = 8;
  static constexpr int SOUND_AVATAR_SELECTED = 9;
  static constexpr int SOUND_NO_MOVE = 10;
  static constexpr int kSoundCount = 11;
};

}  // namespace brisquel
