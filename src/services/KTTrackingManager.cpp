/*
 * Keeps the first awakened instance shared; a duplicate destroys its own object and leaves the
 * shared pointer alone when it goes.
 */
#include "services/KTTrackingManager.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace brisquel {

void KTTrackingManager::Awake() {
  if (sharedInstance && sharedInstance != this) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  sharedInstance = this;
}

void KTTrackingManager::OnDestroy() {
  if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace brisquel
