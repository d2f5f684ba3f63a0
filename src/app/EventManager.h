#pragma once

#include "app/EventSlot.h"

namespace brisquel {

/// The game-wide bus: one static slot per milestone (a match starts, a turn passes, a match ends
/// or is left, a rewarded video is loaded or granted, flash speed switches). Components subscribe
/// when they become active and unsubscribe when they become inactive.
class EventManager {
 public:
  static inline EventSlot<> onGameLeaved;
  static inline EventSlot<int> onSwitchPlayer;
  static inline EventSlot<> onGameStart;
  static inline EventSlot<> onGameEnd;
  static inline EventSlot<> onRewardVideoLoaded;
  static inline EventSlot<> onFlashSpeedOn;
  static inline EventSlot<> onFlashSpeedOff;
  static inline EventSlot<int> onRewarded;
  static inline EventSlot<int> onEndTurn;
  static inline EventSlot<> onPinMoved;

  static void TriggerGameLeaved() { onGameLeaved.Raise(); }
  static void TriggerSwitchPlayer(int activePlayer) { onSwitchPlayer.Raise(activePlayer); }
  static void TriggerGameStart() { onGameStart.Raise(); }
  static void TriggerGameEnd() { onGameEnd.Raise(); }
  static void TriggerOnRewardVideoLoaded() { onRewardVideoLoaded.Raise(); }
  static void TriggerFlashSpeedOn() { onFlashSpeedOn.Raise(); }
  static void TriggerFlashSpeedOff() { onFlashSpeedOff.Raise(); }
  static void TriggerOnRewarded(int type) { onRewarded.Raise(type); }
  static void TriggerEndTurn(int activePlayer) { onEndTurn.Raise(activePlayer); }
  static void TriggerPinMoved() { onPinMoved.Raise(); }

  /// Empties every slot, as at process start.
  static void ResetStatics();
};

}  // namespace brisquel
