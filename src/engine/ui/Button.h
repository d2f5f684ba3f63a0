#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A tappable control: a person's tap runs the onClick listeners, in the order they were added.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void OnPointerClick(Vec2 canvasPoint) override;
};

}  // namespace engine
