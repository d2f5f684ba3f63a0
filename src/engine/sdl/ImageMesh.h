#pragma once

#include <vector>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"

namespace engine::sdl {

/// A corner of a drawn triangle: `pos` as a fraction of the drawn rectangle and `uv` as a fraction
/// of the sprite, both with (0,0) at the bottom-left and y up.
struct MeshVertex {
  Vec2 pos;
  Vec2 uv;
};

/// An axis-aligned piece of an image: where it goes in the drawn rectangle and which part of the
/// sprite it shows, both as fractions (origin bottom-left, y up).
struct MeshPatch {
  engine::Rect pos;
  engine::Rect uv;
};

/// What an Image draws, independent of where: rectangular patches (which a renderer can blit) and
/// loose triangles (radial fills), three vertices each.
struct ImageMesh {
  std::vector<MeshPatch> patches;
  std::vector<MeshVertex> triangles;
  bool empty() const { return patches.empty() && triangles.empty(); }
};

/// Border widths of a nine-slice picture, left, bottom, right, top.
struct SliceBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
};

/// The whole sprite on the whole rectangle.
ImageMesh SimpleMesh();
/// Nine patches: corners keep their size, edges stretch along one axis, the centre along both.
/// `rectSize` and `border` are in the rectangle's local units, `uvBorder` in sprite fractions.
/// Borders wider than the rectangle shrink in proportion, as players' toolkits do.
ImageMesh SlicedMesh(Vec2 rectSize, SliceBorder border, SliceBorder uvBorder);
/// The part `amount` (0 to 1) of the sprite, cut along `method` from `origin` as Image describes.
ImageMesh FilledMesh(Image::FillMethod method, int origin, bool clockwise, float amount);

/// Cuts triangles (three corners each, `pos` in target pixels) in four at their midpoints until
/// each one's area in pixels times `textureSize` is at most `limit`. A triangle that would take
/// more than `maxDepth` rounds of cuts is dropped whole. Returns how many were dropped.
int SplitLargeTriangles(std::vector<MeshVertex>& triangles, float textureSize, float limit,
                        int maxDepth = 10);

}  // namespace engine::sdl
