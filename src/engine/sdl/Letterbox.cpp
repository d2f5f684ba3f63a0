/*
 * Places the game's screen inside a surface and converts points between the two. A box is computed
 * first, and both conversions then use its offset and size, flipping y because the surface counts
 * down from the top and the screen up from the bottom.
 */
#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Letterbox Letterbox::Fit(int surfaceWidth, int surfaceHeight, Vec2 reference) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0 || reference.x <= 0.0f || reference.y <= 0.0f) {
    return {};
  }
  // The tighter axis decides: 480 x 800 in 1000 x 800 takes scale 1 and leaves 260 pixels on each
  // side.
  float scale = std::min(static_cast<float>(surfaceWidth) / reference.x,
                         static_cast<float>(surfaceHeight) / reference.y);
  // Rounding may neither overrun the surface nor reach zero, which SurfaceToScreen divides by.
  int w = std::clamp(static_cast<int>(std::lround(reference.x * scale)), 1, surfaceWidth);
  int h = std::clamp(static_cast<int>(std::lround(reference.y * scale)), 1, surfaceHeight);
  return {(surfaceWidth - w) / 2, (surfaceHeight - h) / 2, w, h};
}

Letterbox Letterbox::Within(int surfaceWidth, int surfaceHeight, Vec2 narrowest, Vec2 widest) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return {};
  // Cross-multiplied, so that a surface of exactly a bound's shape counts as inside.
  auto w = static_cast<double>(surfaceWidth);
  auto h = static_cast<double>(surfaceHeight);
  // A 400 x 1000 surface against 480 x 800 compares 320000 with 480000, so it is too narrow and
  // gets bars above and below.
  if (w * narrowest.y < h * narrowest.x) return Fit(surfaceWidth, surfaceHeight, narrowest);
  if (w * widest.y > h * widest.x) return Fit(surfaceWidth, surfaceHeight, widest);
  return {0, 0, surfaceWidth, surfaceHeight};
}

bool Letterbox::Contains(Vec2 p) const {
  // The right and bottom edges are outside, so an empty box contains nothing.
  return p.x >= static_cast<float>(x) && p.y >= static_cast<float>(y) &&
         p.x < static_cast<float>(x + width) && p.y < static_cast<float>(y + height);
}

std::optional<Vec2> Letterbox::SurfaceToScreen(Vec2 p, Vec2 screen) const {
  // This also keeps an empty box away from the divisions below.
  if (!Contains(p)) return std::nullopt;
  float sx = screen.x / static_cast<float>(width);
  float sy = screen.y / static_cast<float>(height);
  return Vec2{(p.x - static_cast<float>(x)) * sx, (static_cast<float>(y + height) - p.y) * sy};
}

Vec2 Letterbox::ScreenToSurface(Vec2 s, Vec2 screen) const {
  // An empty screen maps every point to the box's bottom-left corner instead of dividing by zero.
  float kx = screen.x > 0.0f ? static_cast<float>(width) / screen.x : 0.0f;
  float ky = screen.y > 0.0f ? static_cast<float>(height) / screen.y : 0.0f;
  return {static_cast<float>(x) + s.x * kx, static_cast<float>(y + height) - s.y * ky};
}

Vec2 WindowToDrawable(Vec2 p, Vec2 windowSize, Vec2 drawableSize) {
  if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return p;
  return {p.x * drawableSize.x / windowSize.x, p.y * drawableSize.y / windowSize.y};
}

}  // namespace engine::sdl
