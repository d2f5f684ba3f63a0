#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(Vec2 /*canvasPoint*/) {
  onClick.Invoke();
}

}  // namespace engine
