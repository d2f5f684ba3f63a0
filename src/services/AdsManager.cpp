#include "services/AdsManager.h"

namespace brisquel {

// The video provider arrives with the online-services work; until then no video is ever ready,
// so nothing is offered and nothing is shown.
void AdsManager::RequestRewardBasedVideo() {}

void AdsManager::ShowRewardBasedVideo(int type) {
  awardType = type;
}

}  // namespace brisquel
