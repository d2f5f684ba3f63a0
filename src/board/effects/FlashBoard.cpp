/*
 * Plays the lightning for one seat in answer to the flash-speed events. Both handlers go through
 * Flash, which stops the running sequence, checks the seat, stores DIRECTION and starts Lightning
 * as a step. Lightning then changes the image over time through Show and ClearImage.
 */
#include "board/effects/FlashBoard.h"

#include "board/Motion.h"
#include "board/TableRotate.h"
#include "board/effects/BoardClips.h"
#include "board/effects/FrameSchedule.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"

namespace brisquel {

void FlashBoard::OnEnable() {
  ClearImage();
  MatchEvents::onFlashSpeedOn += Bind<&FlashBoard::OnFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff += Bind<&FlashBoard::OnFlashSpeedOff>(this);
}

void FlashBoard::OnDisable() {
  MatchEvents::onFlashSpeedOn -= Bind<&FlashBoard::OnFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff -= Bind<&FlashBoard::OnFlashSpeedOff>(this);
  // A sequence cut short here may leave a bolt frame on the image; the next OnEnable clears it.
  StopAllSteps();
}

void FlashBoard::OnFlashSpeedOn() {
  Flash(kSwitchingOn);
}

void FlashBoard::OnFlashSpeedOff() {
  Flash(kSwitchingOff);
}

void FlashBoard::Flash(int direction) {
  // Two sequences at once would both write to the same image, so the old one ends first, even when
  // the seat gets no new one.
  StopAllSteps();
  if (!player || !player->IsPlayerCpu() || player->PLAYER_FINISHED) {
    ClearImage();
    return;
  }
  DIRECTION = direction;
  StartStep(Lightning());
}

engine::Step FlashBoard::Lightning() {
  if (!flashSprite) co_return;
  if (TableRotate::step >= 0 && TableRotate::step <= 3) {
    flashSprite->gameObject().localRotation = TableAngle(TableRotate::step);
  }
  // ClearImage leaves the alpha at 0, so without this the frames would stay invisible.
  flashSprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
  if (motion::Reduced()) {
    // Straight to where the sequence ends: the lasting picture, or nothing.
    if (DIRECTION == kSwitchingOn)
      Show(flash);
    else
      ClearImage();
    co_return;
  }
  FrameSchedule schedule(delay);
  // At the default delay, switching on shows indices 8 to 1 in 0.64 s, and switching off shows 0
  // to 8 in 0.72 s.
  if (DIRECTION == kSwitchingOn) {
    // The bolt grows in from its faintest frame; the full one gives way to the lasting picture.
    for (std::size_t i = frames.size() - 1; i >= 1; --i) {
      Show(frames[i]);
      co_await schedule.Next();
    }
    Show(flash);
  } else {
    for (const auto& frame : frames) {
      Show(frame);
      co_await schedule.Next();
    }
    ClearImage();
  }
}

void FlashBoard::Show(const engine::Handle<engine::Sprite>& sprite) {
  flashSprite->sprite = sprite;
  flashSprite->SetAllDirty();
}

void FlashBoard::ClearImage() {
  if (!flashSprite) return;
  flashSprite->sprite = nullptr;
  flashSprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
  flashSprite->SetAllDirty();
}

}  // namespace brisquel
