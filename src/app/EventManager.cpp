#include "app/EventManager.h"

namespace brisquel {

void EventManager::ResetStatics() {
  onGameLeaved.Clear();
  onSwitchPlayer.Clear();
  onGameStart.Clear();
  onGameEnd.Clear();
  onRewardVideoLoaded.Clear();
  onFlashSpeedOn.Clear();
  onFlashSpeedOff.Clear();
  onRewarded.Clear();
  onEndTurn.Clear();
  onPinMoved.Clear();
}

}  // namespace brisquel
