/*
 * Keeps a slider's number in range and mirrors it in the anchors of the fill and handle
 * rectangles. Setters and taps all end in Set, which clamps, stores, moves the anchors and only
 * then notifies, so a listener finds the new state in place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // Ordered first, since std::clamp is undefined when its low bound exceeds its high one, and
  // minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  float next = Clamp(v);
  // Compared with value(), not the raw stored number: if current is 8 and maxValue has since
  // dropped to 5, setting 5 notifies nobody.
  bool changed = next != value();
  current = next;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(current);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerClick(Vec2 canvasPoint) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  engine::Rect r = rt->LocalRect();
  Vec2 p = rt->CanvasToLocal(canvasPoint);
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float extent = vertical ? r.height : r.width;
  if (extent == 0.0f) return;
  float n = vertical ? (p.y - r.y) / extent : (p.x - r.x) / extent;
  // A tap a quarter of the way from the left on a RightToLeft slider gives 0.25, flipped to 0.75.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  SetNormalizedValue(std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    set(fillRect->anchorMin, reversed ? 1.0f - n : 0.0f);
    set(fillRect->anchorMax, reversed ? 1.0f : n);
  }
  if (handleRect) {
    float at = reversed ? 1.0f - n : n;
    set(handleRect->anchorMin, at);
    set(handleRect->anchorMax, at);
  }
}

}  // namespace engine
