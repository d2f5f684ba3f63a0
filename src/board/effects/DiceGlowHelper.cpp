/*
 * Chooses between the repeating and the single glow each time the object is shown.
 */
#include "board/effects/DiceGlowHelper.h"

#include "board/effects/BoardClips.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"

namespace brisquel {

void DiceGlowHelper::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
  if (anim) anim->RegisterOperation(kOnGlowFinished, [this] { OnGlowFinished(); });
}

void DiceGlowHelper::OnEnable() {
  if (anim) anim->Play(firstRun ? kDiceGlowOnceState : kDiceGlowState);
}

void DiceGlowHelper::OnGlowFinished() {
  gameObject().SetActive(false);
  // Shared by all the glows, so the first to finish clears it for the rest.
  firstRun = false;
}

}  // namespace brisquel
