#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame2D.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// From the laid-out local positions rather than the written ones, so that geometry is right
// before the layout has run.
Frame2D WorldFrame(const GameObject& o) {
  auto* rt = o.GetComponent<RectTransform>();
  Vec2 local = rt ? rt->LaidOutLocalPosition() : o.localPosition;
  Frame2D parent = o.parent() ? WorldFrame(*o.parent()) : Frame2D{};
  return parent.Child(local, o.localRotation, o.localScale);
}
}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

bool RectTransform::drivenByCanvas() const {
  auto* c = GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

engine::Rect RectTransform::ParentLocalRect() const {
  GameObject* p = gameObject().parent();
  if (!p) return {};
  if (auto* rt = p->GetComponent<RectTransform>()) return rt->LocalRect();
  if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->LocalRect();
  return {};
}

engine::Rect RectTransform::LocalRectIn(const engine::Rect& parentRect) const {
  Vec2 span = anchorMax - anchorMin;
  Vec2 s = Mul({parentRect.width, parentRect.height}, span) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

engine::Rect RectTransform::LocalRect() const {
  if (drivenByCanvas()) return GetComponent<Canvas>()->LocalRect();
  return LocalRectIn(ParentLocalRect());
}

Vec2 RectTransform::size() const {
  engine::Rect r = LocalRect();
  return {r.width, r.height};
}

Vec2 RectTransform::AnchorReference(const engine::Rect& parentRect) const {
  Vec2 origin{parentRect.x, parentRect.y};
  Vec2 extent{parentRect.width, parentRect.height};
  Vec2 lo = origin + Mul(extent, anchorMin);
  Vec2 hi = origin + Mul(extent, anchorMax);
  return lo + Mul(hi - lo, pivot);
}

bool RectTransform::MovedByTransform() const {
  return anchoredPosition == lastAnchored && gameObject().localPosition != lastLocal;
}

Vec2 RectTransform::LaidOutLocalPosition() const {
  if (drivenByCanvas() || MovedByTransform()) return gameObject().localPosition;
  return AnchorReference(ParentLocalRect()) + anchoredPosition;
}

engine::Rect RectTransform::ApplyWithin(const engine::Rect& parentRect) {
  if (drivenByCanvas()) return GetComponent<Canvas>()->LocalRect();
  return ApplyBelowCanvas(parentRect);
}

engine::Rect RectTransform::ApplyBelowCanvas(const engine::Rect& parentRect) {
  GameObject& go = gameObject();
  Vec2 ref = AnchorReference(parentRect);
  if (MovedByTransform()) {
    anchoredPosition = go.localPosition - ref;
  } else {
    go.localPosition = ref + anchoredPosition;
  }
  lastAnchored = anchoredPosition;
  lastLocal = go.localPosition;
  laidOut = true;
  return LocalRectIn(parentRect);
}

namespace {
void LayOutBelow(GameObject& o, const engine::Rect& rect) {
  for (auto& child : o.children()) {
    engine::Rect own{};
    if (auto* rt = child->GetComponent<RectTransform>()) own = rt->ApplyBelowCanvas(rect);
    LayOutBelow(*child, own);
  }
}
}  // namespace

Canvas* RectTransform::RootCanvas() const {
  // Objects never change parents and a component goes only with its object, which takes this
  // rectangle below it along: the root canvas found once stays the root canvas.
  if (!rootCanvasLooked) {
    rootCanvas = Canvas::RootOf(gameObject());
    rootCanvasLooked = rootCanvas != nullptr;
  }
  return rootCanvas;
}

void RectTransform::OnEnable() {
  // A hidden rectangle keeps its last layout while what it lies in may change; the components
  // that come alive with it may read positions at once, so it is laid out as it shows. Below a
  // canvas that is switched off nothing is laid out or drawn (the match simulator).
  if (!laidOut) return;
  Canvas* root = RootCanvas();
  if (!root || !root->enabled()) return;
  LayOutBelow(gameObject(), ApplyWithin(ParentLocalRect()));
}

void RectTransform::Apply() {
  std::vector<RectTransform*> chain;
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->ApplyWithin((*it)->ParentLocalRect());
  }
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  return WorldFrame(gameObject()).ToCanvas(local);
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
  return WorldFrame(gameObject()).ToLocal(canvasPoint);
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  return WorldFrame(gameObject()).Corners(LocalRect());
}

engine::Rect RectTransform::Rect() const {
  return QuadBounds(WorldCorners());
}

bool RectTransform::ContainsPoint(Vec2 canvasPoint) const {
  return QuadContains(WorldCorners(), canvasPoint);
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition - Mul(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition + Mul(sizeDelta, Vec2{1.0f - pivot.x, 1.0f - pivot.y});
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  anchoredPosition = min + Mul(sizeDelta, pivot);
}

}  // namespace engine
