/*
 * Copies the rectangle settings of the sibling named "SafeArea" onto this panel, so both cover the
 * same part of their shared parent.
 */
#include "screen/SafeAreaPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace brisquel {

void SafeAreaPanel::Follow() {
  engine::GameObject* canvas = gameObject().parent();
  engine::GameObject* area = canvas ? canvas->Find("SafeArea") : nullptr;
  auto* safe = area ? area->GetComponent<engine::RectTransform>() : nullptr;
  // A panel that is itself the "SafeArea" object has nothing to follow.
  if (!safe || area == &gameObject()) return;
  auto& rt = engine::RectTransform::Of(gameObject());
  rt.anchorMin = safe->anchorMin;
  rt.anchorMax = safe->anchorMax;
  rt.sizeDelta = safe->sizeDelta;
  rt.anchoredPosition = safe->anchoredPosition;
  rt.pivot = safe->pivot;
}

}  // namespace brisquel
