/*
 * Decides whether a widget reacts to taps and which tint its graphic gets, both from the same four
 * conditions: its own flag, enabled, active in the hierarchy, and the canvas groups above it.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && enabled() && gameObject().activeInHierarchy() &&
         CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::TargetGraphic() const {
  return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
  return TintFor(CanvasGroup::AllowsInteraction(gameObject()));
}

Color Selectable::TintFor(bool groupsAllow) const {
  // Without a transition the tint is a default-constructed Color, whatever the state.
  if (transition == Transition::None) return {};
  bool on = interactable && enabled() && gameObject().activeInHierarchy() && groupsAllow;
  return on ? normalColor : disabledColor;
}

void Selectable::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine
