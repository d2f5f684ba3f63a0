#pragma once

#include <array>

#include "engine/Application.h"
#include "engine/Math.h"

namespace engine {

/// Where an object's local units land in canvas units, composed the way GameObject::Position()
/// composes transforms: the parent's rotation and scale apply to the child's local position, and
/// rotations add while scales multiply. A rectangle maps to a parallelogram.
struct Frame2D {
  Vec2 origin;
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};

  /// The frame of a child with this transform relative to this frame.
  Frame2D Child(Vec2 localPosition, float localRotation, Vec2 localScale) const;
  Vec2 ToCanvas(Vec2 local) const;
  /// The inverse of ToCanvas; an axis of zero scale maps to 0.
  Vec2 ToLocal(Vec2 canvasPoint) const;
  /// The corners of a local rectangle: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> Corners(const engine::Rect& local) const;
};

/// Whether `p` lies on the parallelogram of `corners` (as Frame2D::Corners gives them).
bool QuadContains(const std::array<Vec2, 4>& corners, Vec2 p);
/// The axis-aligned bounds of corners.
engine::Rect QuadBounds(const std::array<Vec2, 4>& corners);

}  // namespace engine
