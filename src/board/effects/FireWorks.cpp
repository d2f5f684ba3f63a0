#include "board/effects/FireWorks.h"

#include "board/Motion.h"
#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "services/CentralObject.h"
#include "services/SoundPlayer.h"

namespace brisquel {

void FireWorks::OnEnable() {
  if (fireWorks) {
    fireWorks->SetActive(true);
    // An animator keeps its place when hidden; each display starts the show from its first
    // picture.
    auto* anim = fireWorks->GetComponent<engine::Animator>();
    if (!motion::Reduced()) {
      if (anim) anim->Play(kFireworksState);
    } else {
      // One still burst instead of the flashing sequence, for as long as the show lasts.
      if (anim) anim->Stop();
      if (auto* image = fireWorks->GetComponent<engine::Image>()) {
        image->sprite = FireworksFrames()[kStillFrame];
        image->SetAllDirty();
      }
    }
  }
  if (CentralObject* game = CentralObject::Instance(); game && game->Sounds()) {
    game->Sounds()->Play(SoundPlayer::SOUND_GAME_FINISHED);
  }
  if (playAgain) playAgain->SetActive(true);
  StartStep(HideFireworks());
}

void FireWorks::OnDisable() {
  if (playAgain) playAgain->SetActive(false);
  StopAllSteps();
}

engine::Step FireWorks::HideFireworks() {
  co_await engine::WaitSeconds{kShowSeconds};
  if (fireWorks) fireWorks->SetActive(false);
}

}  // namespace brisquel
