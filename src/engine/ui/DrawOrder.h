#pragma once

#include <array>
#include <vector>

#include "engine/Application.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

/// One graphic as the drawing back end and the tap handling see it.
struct DrawItem {
  Graphic* graphic = nullptr;
  /// The root canvas it belongs to.
  Canvas* canvas = nullptr;
  /// The rectangle in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> corners{};
  /// The graphic's colour times its selectable's tint; alpha also times the canvas groups' alpha
  /// and the graphic's rendererAlpha.
  Color color;
  /// raycastTarget, and every canvas group above lets taps through.
  bool raycastable = true;
  /// Set when a RectMask above clips it to `clip` (canvas units).
  bool clipped = false;
  engine::Rect clip{};
};

/// Every enabled graphic on an active object under an enabled root canvas, back to front: canvases
/// by ascending sortingOrder (ties in scene order), then each canvas's tree in pre-order, siblings
/// by ascending GameObject::drawOrder (ties in creation order), an object's own graphics before
/// its children's. Lays out the shown rectangles of the canvases on the way.
std::vector<DrawItem> DrawOrder(Scene& scene);

}  // namespace engine
