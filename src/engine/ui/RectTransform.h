#pragma once

#include <array>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

/// The rectangle of an interface object, laid out inside its parent's rectangle. Anchors are
/// fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right); with both anchors
/// equal the size is sizeDelta, with split anchors the anchored span plus sizeDelta. The pivot is
/// a fraction of the own rectangle; anchoredPosition is the pivot's offset from the anchors'
/// reference point (the anchors' rectangle at the pivot fraction).
///
/// Layout writes the object's localPosition so that GameObject::Position() is the pivot's position
/// in canvas units (origin bottom-left of the canvas, y up). It runs when the canvas becomes
/// active, in every frame's Update (for the shown rectangles; for all when the canvas changed
/// size), before each tap and each drawing, and on Apply(); the geometry queries below are
/// current at any time. Rotation and scale come from the
/// object's transform and turn around the pivot. Moving the object through its transform
/// (localPosition, SetPosition) is taken over into anchoredPosition at the next layout, unless
/// anchoredPosition was changed since the last one, which then wins. A rectangle added to an object
/// that was already placed keeps it where it is.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};

  /// The object's rectangle, added when it has none.
  static RectTransform& Of(GameObject& object);

  /// The size in local units (before the transform's scale).
  Vec2 size() const;
  /// The rectangle around the pivot in local units: x, y are its bottom-left corner.
  engine::Rect LocalRect() const;
  /// The local rectangle of the parent, or an empty one at its origin when it has none.
  engine::Rect ParentLocalRect() const;
  /// The axis-aligned bounds of the rectangle in canvas units, after every transform above it.
  engine::Rect Rect() const;
  /// The four corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  /// Whether a canvas point lies on the rectangle, honouring rotation and scale.
  bool ContainsPoint(Vec2 canvasPoint) const;
  /// A point relative to the pivot, in local units, to canvas units; and back.
  Vec2 LocalToCanvas(Vec2 local) const;
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;
  /// The pivot in canvas units, as Position() reads once laid out.
  Vec2 PivotPosition() const { return LocalToCanvas({}); }

  /// The lower-left and upper-right edges' offsets from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);

  /// Lays out this object and its ancestors now, so that Position() is current.
  void Apply();
  /// Lays out this object inside `parentRect` (its parent's local rectangle); returns its own.
  engine::Rect ApplyWithin(const engine::Rect& parentRect);
  /// As ApplyWithin, for an object known to lie below a canvas (so never driven by one): what a
  /// canvas's layout of its whole tree calls, sparing a search of every object's components.
  engine::Rect ApplyBelowCanvas(const engine::Rect& parentRect);
  /// The local position that layout gives this object, without writing it.
  Vec2 LaidOutLocalPosition() const;
  /// The local rectangle this object would have inside a parent of local rectangle `parentRect`.
  engine::Rect LocalRectIn(const engine::Rect& parentRect) const;
  /// True on a root canvas's object: the canvas decides the rectangle.
  bool drivenByCanvas() const;

  /// Shown again: lays out this rectangle and everything below it (see Canvas::Update).
  void OnEnable() override;

 private:
  Vec2 AnchorReference(const engine::Rect& parentRect) const;
  bool MovedByTransform() const;

  Vec2 lastAnchored;
  Vec2 lastLocal;
  /// Laid out before: a new rectangle's first layout is the canvas's, once it has been set up.
  bool laidOut = false;
  /// The root canvas above, once found.
  mutable Canvas* rootCanvas = nullptr;
  mutable bool rootCanvasLooked = false;
  Canvas* RootCanvas() const;
};

}  // namespace engine
