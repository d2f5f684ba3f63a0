/*
 * Returns the event bus to empty by having each owning class reset its own slots.
 */
#include "app/EventManager.h"

namespace brisquel {

void EventManager::ResetStatics() {
  MatchEvents::ResetStatics();
  AdsEvents::ResetStatics();
}

}  // namespace brisquel
