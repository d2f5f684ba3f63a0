#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic;

/// The base of every widget a person can tap. A tap reaches the nearest enabled selectable on the
/// tapped graphic or its ancestors; when that one is not interactable the tap is swallowed. While
/// not interactable its target graphic is drawn tinted with disabledColor. A plain Selectable takes
/// taps and does nothing with them.
class Selectable : public Component {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  /// The graphic tinted by state; null means the graphic on the selectable's own object.
  Graphic* targetGraphic = nullptr;
  Transition transition = Transition::ColorTint;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

  /// Interactable, enabled, active in the hierarchy and allowed by every canvas group above it.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const;
  /// The tint of the target graphic for the current state.
  Color CurrentTint() const;
  /// The tint when the canvas groups above allow interaction or not (the drawing walk knows).
  Color TintFor(bool groupsAllow) const;

  /// What a person's tap at `canvasPoint` does; the input layer calls it only when interactable.
  virtual void OnPointerClick(Vec2 /*canvasPoint*/) {}

  void Awake() override;
};

}  // namespace engine
