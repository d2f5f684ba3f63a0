#include "board/effects/CameraFlash.h"

#include "board/Motion.h"
#include "board/effects/BoardClips.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "services/SoundPlayer.h"

namespace brisquel {

void CameraFlash::Awake() {
  anim = GetComponent<engine::Animator>();
  if (anim) anim->RegisterOperation(kSelfClose, [this] { SelfClose(); });
}

void CameraFlash::OnEnable() {
  if (aManager) aManager->Play(SoundPlayer::SOUND_PIN_AT_START);
  // Under reduced motion the flash stays clear from its first picture to its last and closes in
  // the next frame.
  if (anim) motion::Play(*anim, kCameraFlashState);
}

void CameraFlash::SelfClose() {
  gameObject().SetActive(false);
}

}  // namespace brisquel
