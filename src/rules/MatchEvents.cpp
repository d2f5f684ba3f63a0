/*
 * Empties the match events listed here in one call, so handlers bound earlier are not called
 * afterwards; a listener that is still needed must bind again.
 */
#include "rules/MatchEvents.h"

namespace brisquel {

void MatchEvents::ResetStatics() {
  onGameLeaved.Clear();
  onSwitchPlayer.Clear();
  onGameStart.Clear();
  onGameEnd.Clear();
  onFlashSpeedOn.Clear();
  onFlashSpeedOff.Clear();
  onEndTurn.Clear();
  onPinMoved.Clear();
  onSoundRequested.Clear();
  onSeatsLoaded.Clear();
  onFlashOffered.Clear();
  onMatchSetUp.Clear();
  onSeatPrepared.Clear();
  onPinShown.Clear();
  onAvatarShown.Clear();
  onWinAwarded.Clear();
  onHomePersonPlaced.Clear();
  onLogEvent.Clear();
  onWinnerShown.Clear();
  onWinnersReset.Clear();
}

}  // namespace brisquel
