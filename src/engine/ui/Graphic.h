#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;

/// Something an interface draws on its rectangle: the base of Image and Text. Only graphics with
/// `raycastTarget` take taps; they take them whatever their alpha, as players' toolkits do.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  /// An extra alpha set by widgets (a toggle's check mark fades with isOn); it affects drawing
  /// only.
  float rendererAlpha = 1.0f;

  /// The object's rectangle (added when the graphic is created if the object had none).
  RectTransform* rectTransform() const;
  /// Marks the graphic for redrawing; the game calls it after changing a sprite.
  void SetAllDirty() { ++redraws; }
  int redrawCount() const { return redraws; }

  void Awake() override;

 private:
  int redraws = 0;
};

}  // namespace engine
