#pragma once

#include "engine/EventSlot.h"
#include "rules/MatchEvents.h"
#include "services/AdsEvents.h"

namespace brisquel {

/// The game-wide bus: one static slot per milestone (a match starts, a turn passes, a match ends
/// or is left, a rewarded video is loaded or granted, flash speed switches). Each slot belongs to
/// the layer that raises it (the match's to `MatchEvents`, the videos' to `AdsEvents`); the bus
/// names them all. Components subscribe when they become active and unsubscribe when they become
/// inactive.
class EventManager {
 public:
  static inline EventSlot<>& onGameLeaved = MatchEvents::onGameLeaved;
  static inline EventSlot<int>& onSwitchPlayer = MatchEvents::onSwitchPlayer;
  static inline EventSlot<>& onGameStart = MatchEvents::onGameStart;
  static inline EventSlot<>& onGameEnd = MatchEvents::onGameEnd;
  static inline EventSlot<>& onRewardVideoLoaded = AdsEvents::onRewardVideoLoaded;
  static inline EventSlot<>& onFlashSpeedOn = MatchEvents::onFlashSpeedOn;
  static inline EventSlot<>& onFlashSpeedOff = MatchEvents::onFlashSpeedOff;
  static inline EventSlot<int>& onRewarded = AdsEvents::onRewarded;
  static inline EventSlot<int>& onEndTurn = MatchEvents::onEndTurn;
  static inline EventSlot<>& onPinMoved = MatchEvents::onPinMoved;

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

  /// Empties every slot, the match's and the videos' included, as at process start.
  static void ResetStatics();
};

}  // namespace brisquel
