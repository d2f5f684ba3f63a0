#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void LayOut(GameObject& object, const engine::Rect& parentRect, bool activeOnly) {
  if (activeOnly && !object.activeSelf()) return;
  // Children of an object without a rectangle anchor to a point at its origin. Below a canvas no
  // canvas is a root one, so none drives its rectangle.
  engine::Rect own{};
  if (auto* rt = object.GetComponent<RectTransform>()) own = rt->ApplyBelowCanvas(parentRect);
  for (auto& child : object.children()) LayOut(*child, own, activeOnly);
}
}  // namespace

void Canvas::SetScreenSize(float width, float height) {
  screenOverride = {width, height};
  hasScreenOverride = true;
}

Vec2 Canvas::screenSize() const {
  if (hasScreenOverride) return screenOverride;
  return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

float Canvas::scaleFactor() const {
  Vec2 screen = screenSize();
  Vec2 ref = referenceResolution;
  if (screen.x <= 0.0f || screen.y <= 0.0f || ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    Vec2 area = screen;
    if (!hasScreenOverride && Screen::safeArea.width > 0.0f && Screen::safeArea.height > 0.0f) {
      area = {std::min(Screen::safeArea.width, screen.x),
              std::min(Screen::safeArea.height, screen.y)};
    }
    return std::min(area.x / ref.x, area.y / ref.y);
  }
  float logWidth = std::log2(screen.x / ref.x);
  float logHeight = std::log2(screen.y / ref.y);
  float logScale = logWidth + (logHeight - logWidth) * matchWidthOrHeight;
  return std::exp2(logScale);
}

Vec2 Canvas::size() const {
  return screenSize() * (1.0f / scaleFactor());
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
  return pixel * (1.0f / scaleFactor());
}

Vec2 Canvas::CanvasToScreen(Vec2 point) const {
  return point * scaleFactor();
}

engine::Rect Canvas::ScreenToCanvas(const engine::Rect& pixels) const {
  float s = 1.0f / scaleFactor();
  return {pixels.x * s, pixels.y * s, pixels.width * s, pixels.height * s};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

engine::Rect Canvas::OwnRect() {
  if (auto* rt = GetComponent<RectTransform>(); rt && !isRootCanvas()) {
    return rt->ApplyWithin(rt->ParentLocalRect());
  }
  return LocalRect();
}

void Canvas::LayOutChildren(const engine::Rect& own, bool activeOnly) {
  if (!activeOnly) {
    laidOutRect = own;
    allLaidOut = true;
  }
  for (auto& child : gameObject().children()) LayOut(*child, own, activeOnly);
}

void Canvas::ApplyLayout(bool activeOnly) {
  LayOutChildren(OwnRect(), activeOnly);
}

void Canvas::Update() {
  // Most of an interface is hidden at any time, and what is hidden does not move unless the canvas
  // does: it is laid out when it shows. A new canvas rectangle moves everything. Everything is
  // then laid out in the old one first, so that a hidden object moved through its transform keeps
  // its place relative to its anchors, as it would had it been laid out every frame.
  engine::Rect own = OwnRect();
  if (allLaidOut && own == laidOutRect) {
    LayOutChildren(own, true);
    return;
  }
  if (allLaidOut) LayOutChildren(laidOutRect, false);
  LayOutChildren(own, false);
}

}  // namespace engine
