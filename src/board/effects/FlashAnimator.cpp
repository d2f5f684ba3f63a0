#include "board/effects/FlashAnimator.h"

#include "board/Motion.h"
#include "board/effects/FrameSchedule.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "services/AdsManager.h"
#include "services/CentralObject.h"

namespace brisquel {

namespace {
// The award type of the flash-speed video.
constexpr int kFlashSpeedAward = 4;
}  // namespace

void FlashAnimator::OnDisable() {
  StopAllSteps();
}

void FlashAnimator::FlashAnimate() {
  StopAllSteps();
  StartStep(Sequence());
}

engine::Step FlashAnimator::Sequence() {
  if (flashButton) flashButton->SetActive(false);
  // Under reduced motion the bolt is left out and the video follows at once.
  if (flashSprite && !motion::Reduced()) {
    flashSprite->gameObject().SetActive(true);
    FrameSchedule schedule(delay);
    for (const auto& frame : frames) {
      flashSprite->sprite = frame;
      flashSprite->SetAllDirty();
      co_await schedule.Next();
    }
    flashSprite->gameObject().SetActive(false);
  }
  CentralObject* game = CentralObject::Instance();
  if (game && game->adsManager) game->adsManager->ShowRewardBasedVideo(kFlashSpeedAward);
}

}  // namespace brisquel
