#include "services/AdsManager.h"

#include "app/GameManager.h"

namespace brisquel {

void AdsManager::Start() {
  if (GameManager::instance) GameManager::instance->SetAdsManager(this);
}

// The video provider arrives with the online-services work; until then no video is ever ready,
// so nothing is offered and nothing is shown.
void AdsManager::RequestRewardBasedVideo() {}

void AdsManager::ShowRewardBasedVideo(int type) {
  awardType = type;
}

}  // namespace brisquel
