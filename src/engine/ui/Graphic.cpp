/*
 * Looks up the object's rectangle on each call and requests one on waking.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine
