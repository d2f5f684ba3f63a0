#pragma once

#include <optional>

#include "engine/Math.h"

namespace engine::sdl {

/// Where the game's screen sits in a drawing surface: the largest rectangle of an allowed shape
/// that fits, centred, in surface pixels with the origin at the top-left (as SDL counts).
/// The bars around it belong to no canvas. The host computes one per frame from the drawable
/// size; taps and drawing both go through it, so they agree on every window size.
struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  /// The fit of `reference` (480 x 800 for the game) into a `surfaceWidth` x `surfaceHeight`
  /// surface; an empty surface gives an empty box.
  static Letterbox Fit(int surfaceWidth, int surfaceHeight, Vec2 reference = {480.0f, 800.0f});
  /// The whole surface when its shape lies between `narrowest` and `widest` (sizes whose ratio of
  /// width to height bounds it); otherwise the fit of the nearer bound, with bars. Both bounds the
  /// same gives Fit's box.
  static Letterbox Within(int surfaceWidth, int surfaceHeight, Vec2 narrowest, Vec2 widest);

  bool Contains(Vec2 surfacePixel) const;
  /// A surface pixel (top-left origin) to the game's screen pixels (origin at the box's
  /// bottom-left, y up, `screen` pixels across the box); nothing when it falls on a bar.
  std::optional<Vec2> SurfaceToScreen(Vec2 surfacePixel, Vec2 screen) const;
  /// The inverse of SurfaceToScreen.
  Vec2 ScreenToSurface(Vec2 screenPixel, Vec2 screen) const;
};

/// A window position in window coordinates (SDL's mouse units) to drawable pixels, for windows
/// whose drawable is denser than their coordinates (high-density screens).
Vec2 WindowToDrawable(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);

}  // namespace engine::sdl
