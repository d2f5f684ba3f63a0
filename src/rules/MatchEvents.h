#pragma once

#include <string>

#include "engine/EventSlot.h"

namespace brisquel {

class Pin;
class Player;

/// What the match tells the layers above it. The milestones (a match starts, a turn passes, a
/// match ends or is left, flash speed switches) are the bus's own events: `EventManager` names
/// these slots. The rest asks for what the match does not own: a sound, the interface, a video
/// offer, the equipment in use, the coin balance and analytics. Raised on the main thread and
/// heard at once, so a handler runs where the match's own code used to call.
class MatchEvents {
 public:
  static inline EventSlot<> onGameLeaved;
  static inline EventSlot<int> onSwitchPlayer;
  static inline EventSlot<> onGameStart;
  static inline EventSlot<> onGameEnd;
  static inline EventSlot<> onFlashSpeedOn;
  static inline EventSlot<> onFlashSpeedOff;
  static inline EventSlot<int> onEndTurn;
  static inline EventSlot<> onPinMoved;

  /// A sound id of `AudioManager` to play on the effects source.
  static inline EventSlot<int> onSoundRequested;
  /// The players panel's seats were loaded; the panel shows which are on.
  static inline EventSlot<> onSeatsLoaded;
  /// Flash speed may be offered: its button when a rewarded video is ready, else a video load.
  static inline EventSlot<> onFlashOffered;
  /// The seats of a new match are set; the game panel opens and the match starts.
  static inline EventSlot<> onMatchSetUp;
  /// A seat is being prepared for a match: it shows the die design in use.
  static inline EventSlot<Player*> onSeatPrepared;
  /// A pin starts: it shows the pin design in use.
  static inline EventSlot<Pin*> onPinShown;
  /// A seat shows a new avatar: the pins show it too under the avatar pin design.
  static inline EventSlot<Player*> onAvatarShown;
  /// The local person took first place (the rate prompt counts these).
  static inline EventSlot<> onWinAwarded;
  /// The local person's seat took `place` (1 to 4) and earned `award` coins.
  static inline EventSlot<int, int> onHomePersonPlaced;
  /// An analytics event to log.
  static inline EventSlot<std::string> onLogEvent;
  /// The winner panel opens: the coins count up.
  static inline EventSlot<> onWinnerShown;
  /// The places are cleared for a new match: the count-up starts again from the balance.
  static inline EventSlot<> onWinnersReset;

  static void TriggerGameLeaved() { onGameLeaved.Raise(); }
  static void TriggerSwitchPlayer(int activePlayer) { onSwitchPlayer.Raise(activePlayer); }
  static void TriggerGameStart() { onGameStart.Raise(); }
  static void TriggerGameEnd() { onGameEnd.Raise(); }
  static void TriggerFlashSpeedOn() { onFlashSpeedOn.Raise(); }
  static void TriggerFlashSpeedOff() { onFlashSpeedOff.Raise(); }
  static void TriggerEndTurn(int activePlayer) { onEndTurn.Raise(activePlayer); }
  static void TriggerPinMoved() { onPinMoved.Raise(); }
  static void PlaySound(int sound) { onSoundRequested.Raise(sound); }

  /// Empties every slot, as at process start.
  static void ResetStatics();
};

}  // namespace brisquel
