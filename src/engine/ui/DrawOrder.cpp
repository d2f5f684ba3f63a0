/*
 * Turns the scene's canvases into one flat list of draw items, back to front. DrawOrder collects
 * the enabled outermost canvases, sorts them and walks each tree with Visit, which lays out
 * rectangles, appends graphics and notes the tints of selectables. What a parent passes down
 * (frame, rectangle, alpha, flags, clip) travels as arguments, while the item list and the tints
 * are shared through Walk. Once a canvas is walked, ApplyTints multiplies its tints into the items
 * just added.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// State inherited from the ancestors. Visit takes it by value, so what an object changes reaches
// its own branch but not its siblings.
struct Context {
  float alpha = 1.0f;
  bool raycasts = true;
  bool interactable = true;
  bool clipped = false;
  engine::Rect clip{};
};

struct Tint {
  const Graphic* graphic;
  Color color;
};

struct Walk {
  Canvas* canvas;
  std::vector<DrawItem>& items;
  std::vector<Tint> tints;
};

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not overlap give a zero size instead of a negative one, so everything below
  // stays clipped away.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.activeInHierarchy()) return;
  // A disabled canvas hides everything below it, canvases included.
  if (auto* c = o.GetComponent<Canvas>()) {
    if (c->enabled()) out.push_back(c);
    // The search stops at the outermost canvas; one nested inside it is walked as part of its
    // tree, and collecting it too would draw it twice.
    return;
  }
  for (auto& child : o.children()) CollectCanvases(*child, out);
}

// Frames and rectangles are passed down the walk, so that each object's geometry costs the same
// whatever its depth. The walk lays out each rectangle it enters as the canvas's layout would:
// an object's layout depends only on its ancestors' rectangles, so one pass does both.
void Visit(GameObject& o, const Frame2D& frame, const engine::Rect& rect, Context ctx, Walk& walk);

void VisitChild(GameObject& child, const Frame2D& frame, const engine::Rect& rect,
                const Context& ctx, Walk& walk) {
  if (!child.activeInHierarchy()) return;
  auto* rt = child.GetComponent<RectTransform>();
  // An object without a rectangle hands its children an empty one at its origin.
  engine::Rect childRect = rt ? rt->ApplyBelowCanvas(rect) : engine::Rect{};
  Visit(child, frame.Child(child.localPosition, child.localRotation, child.localScale), childRect,
        ctx, walk);
}

void Visit(GameObject& o, const Frame2D& frame, const engine::Rect& rect, Context ctx, Walk& walk) {
  // Groups are folded in a pass of their own, before any graphic is read, because a group may come
  // after a graphic in the component list and must still affect it.
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    ctx.alpha *= g->alpha;
    ctx.raycasts = ctx.raycasts && g->blocksRaycasts;
    ctx.interactable = ctx.interactable && g->interactable;
  }
  auto corners = frame.Corners(rect);
  // The first mask on the object decides, as GetComponent would find it.
  RectMask* mask = nullptr;
  for (auto& c : o.components()) {
    Component* component = c.get();
    if (auto* g = dynamic_cast<Graphic*>(component)) {
      if (!g->enabled() || !g->rectTransform()) continue;
      // The clip stored here is the inherited one: a mask on this same object is applied further
      // down and so clips the children, not the object's own graphics.
      DrawItem item{g,           walk.canvas, corners, g->color, g->raycastTarget && ctx.raycasts,
                    ctx.clipped, ctx.clip};
      item.color.a *= ctx.alpha * g->rendererAlpha;
      walk.items.push_back(item);
    } else if (auto* s = dynamic_cast<Selectable*>(component)) {
      // The target may be null or not yet walked, so only the pair is kept here. The tint is
      // worked out now because ctx holds this object's interactable state.
      if (s->enabled()) walk.tints.push_back({s->TargetGraphic(), s->TintFor(ctx.interactable)});
    } else if (!mask) {
      mask = dynamic_cast<RectMask*>(component);
    }
  }
  if (mask && mask->enabled()) {
    // Clips are axis-aligned, so a turned mask clips to the bounds of its corners. Nested masks
    // narrow the clip: x from 0 to 100 within x from 50 to 200 leaves 50 to 100.
    engine::Rect bounds = QuadBounds(corners);
    ctx.clip = ctx.clipped ? Intersect(ctx.clip, bounds) : bounds;
    ctx.clipped = true;
  }
  const auto& children = o.children();
  // Siblings already in order, ties included, are walked straight from the list, which spares the
  // copy and the sort.
  bool sorted = true;
  for (std::size_t i = 1; i < children.size() && sorted; ++i) {
    sorted = children[i - 1]->drawOrder <= children[i]->drawOrder;
  }
  if (sorted) {
    for (auto& child : children) VisitChild(*child, frame, rect, ctx, walk);
    return;
  }
  std::vector<GameObject*> kids;
  kids.reserve(children.size());
  for (auto& c : children) kids.push_back(c.get());
  // Sorts pointers in a copy, leaving the object's own child list as it is; the sort must be
  // stable to keep ties in their existing order.
  std::stable_sort(kids.begin(), kids.end(),
                   [](GameObject* a, GameObject* b) { return a->drawOrder < b->drawOrder; });
  for (GameObject* child : kids) VisitChild(*child, frame, rect, ctx, walk);
}

// A target graphic may be drawn before or after its selectable's object, so tints are matched
// once the canvas is walked.
void ApplyTints(const std::vector<Tint>& tints, std::vector<DrawItem>& items, std::size_t first) {
  if (tints.empty()) return;
  std::unordered_map<const Graphic*, std::size_t> index;
  // Starts at `first`, so a target outside this canvas's items gets no tint. Two selectables with
  // the same target both multiply into it.
  for (std::size_t i = first; i < items.size(); ++i) index[items[i].graphic] = i;
  for (const Tint& t : tints) {
    auto it = index.find(t.graphic);
    if (it != index.end()) items[it->second].color = Multiply(items[it->second].color, t.color);
  }
}
}  // namespace

std::vector<DrawItem> DrawOrder(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (auto& root : scene.roots()) CollectCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<DrawItem> items;
  for (Canvas* canvas : canvases) {
    // Marks where this canvas's items begin, for ApplyTints.
    std::size_t first = items.size();
    Walk walk{canvas, items, {}};
    GameObject& root = canvas->gameObject();
    Frame2D frame{root.Position(), root.Rotation(), root.LossyScale()};
    Visit(root, frame, canvas->LocalRect(), Context{}, walk);
    ApplyTints(walk.tints, items, first);
  }
  return items;
}

}  // namespace engine
