#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
  float hidden = contentSize - viewSize;
  if (hidden <= 0.0f) return 0.0f;
  return std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f);
}

// How far the content must move along one axis to show normalized position `n`.
float ShiftFor(float n, float viewMin, float viewSize, float contentMin, float contentSize) {
  float hidden = std::max(0.0f, contentSize - viewSize);
  float wantedMin = viewMin - std::clamp(n, 0.0f, 1.0f) * hidden;
  return wantedMin - contentMin;
}
}  // namespace

void ScrollRect::Awake() {
  RectTransform::Of(gameObject());
}

RectTransform* ScrollRect::View() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

// Both rectangles in the viewport's local units, so that a scaled or turned list still scrolls
// along its own axes.
bool ScrollRect::Measure(Bounds& out) const {
  RectTransform* view = View();
  if (!content || !view) return false;
  engine::Rect v = view->LocalRect();
  auto corners = content->WorldCorners();
  Vec2 lo = view->CanvasToLocal(corners[0]), hi = lo;
  for (Vec2 c : corners) {
    Vec2 p = view->CanvasToLocal(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  out = {{v.x, v.y}, {v.width, v.height}, lo, hi - lo};
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!Measure(b)) return {};
  return {Normalized(b.viewMin.x, b.viewSize.x, b.contentMin.x, b.contentSize.x),
          Normalized(b.viewMin.y, b.viewSize.y, b.contentMin.y, b.contentSize.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Bounds b;
  if (!Measure(b)) return;
  Vec2 shift;
  if (horizontal)
    shift.x = ShiftFor(position.x, b.viewMin.x, b.viewSize.x, b.contentMin.x, b.contentSize.x);
  if (vertical)
    shift.y = ShiftFor(position.y, b.viewMin.y, b.viewSize.y, b.contentMin.y, b.contentSize.y);
  MoveContent(shift);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::ScrollBy(Vec2 delta) {
  Bounds b;
  if (!Measure(b)) return;
  Vec2 shift;
  // The content's edges may not come inside the viewport's edges.
  auto limit = [](float d, float viewMin, float viewSize, float contentMin, float contentSize) {
    float hidden = std::max(0.0f, contentSize - viewSize);
    float newMin = std::clamp(contentMin + d, viewMin - hidden, viewMin);
    return newMin - contentMin;
  };
  if (horizontal)
    shift.x = limit(delta.x, b.viewMin.x, b.viewSize.x, b.contentMin.x, b.contentSize.x);
  if (vertical)
    shift.y = limit(delta.y, b.viewMin.y, b.viewSize.y, b.contentMin.y, b.contentSize.y);
  MoveContent(shift);
}

void ScrollRect::MoveContent(Vec2 delta) {
  // Below this the content has not moved: what is left is rounding in the measurement.
  constexpr float kStill = 1e-3f;
  if (std::abs(delta.x) < kStill && std::abs(delta.y) < kStill) return;
  RectTransform* view = View();
  Vec2 canvasDelta = view->LocalToCanvas(delta) - view->LocalToCanvas({});
  // Moved through the transform, which the next layout takes over into the anchored position.
  content->Apply();
  GameObject& moved = content->gameObject();
  moved.SetPosition(moved.Position() + canvasDelta);
  content->Apply();
  onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
