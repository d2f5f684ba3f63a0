#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A value between minValue and maxValue, shown by stretching fillRect and placing handleRect
/// along the slider. Setting the value from code fires onValueChanged when the (clamped, and with
/// wholeNumbers rounded) value changes; a person's tap sets the value under the finger. Values that
/// are not finite are ignored. A value outside a changed range reads as clamped to it.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  /// The value, within the current range.
  float value() const { return Clamp(current); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as a fraction of the range, 0 to 1.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerClick(Vec2 canvasPoint) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();

  float current = 0.0f;
};

}  // namespace engine
