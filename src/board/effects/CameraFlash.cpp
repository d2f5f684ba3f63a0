#include "board/effects/CameraFlash.h"

#include "app/AudioManager.h"
#include "board/effects/BoardClips.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"

namespace brisquel {

void CameraFlash::Awake() {
  anim = GetComponent<engine::Animator>();
  if (anim) anim->RegisterOperation(kSelfClose, [this] { SelfClose(); });
}

void CameraFlash::OnEnable() {
  if (aManager) aManager->Play(AudioManager::SOUND_PIN_AT_START);
  if (anim) anim->Play(kCameraFlashState);
}

void CameraFlash::SelfClose() {
  gameObject().SetActive(false);
}

}  // namespace brisquel
