#pragma once

#include "engine/Component.h"

namespace engine {

/// Fades and locks a whole branch of an interface: its alpha multiplies the drawing alpha of every
/// graphic on its object and below, `interactable` false makes every selectable there refuse taps,
/// and `blocksRaycasts` false lets taps pass through its graphics to what lies beneath. Groups
/// nest by multiplying alphas and and-ing the flags; a disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// The combined effect of the enabled groups on `object` and its ancestors.
  static float AlphaOf(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
