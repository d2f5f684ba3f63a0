#include "board/AvatarRotateHelper.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "rules/Player.h"

namespace brisquel {

void AvatarRotateHelper::OnDisable() {
  firstSkip = false;
  StopAllSteps();
}

void AvatarRotateHelper::SetButtonInteractable(bool interactable) {
  if (auto* button = GetComponent<engine::Button>()) button->interactable = interactable;
}

void AvatarRotateHelper::NotInteractable() {
  SetButtonInteractable(false);
  // The turn played when the board opens leaves the rotate-board button alone; a turn by hand
  // hides it until the next match.
  if (firstSkip && rotateTable) rotateTable->SetActive(false);
  firstSkip = true;
}

void AvatarRotateHelper::Interactable() {
  SetButtonInteractable(true);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
  StartStep(AlignBadge());
}

engine::Step AvatarRotateHelper::AlignBadge() {
  co_await engine::WaitEndOfFrame{};
  if (!player || !player->win) co_return;
  engine::GameObject& badge = *player->win;
  badge.localRotation =
      gameObject().Rotation() - (badge.parent() ? badge.parent()->Rotation() : 0.0f);
}

}  // namespace brisquel
