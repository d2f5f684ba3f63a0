/*
 * Turns a screenshot file into a tight RGB byte buffer and measures it: mean colour, brightness
 * spread, difference from another picture. Load fills the buffer and works out the mapping from
 * canvas units to pixels; the measuring methods only read them. Load also resets that mapping, so
 * UseCanvas has to be called after it, for each picture loaded.
 */
#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace e2e {

std::string Rgb::Describe() const {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", r, g, b);
  return text;
}

// The order of the tests decides overlapping cases. For example (240, 170, 40) passes both the
// yellow and the red test, and comes out Yellow because that one runs first.
Hue Classify(const Rgb& c) {
  float hi = std::max({c.r, c.g, c.b});
  float lo = std::min({c.r, c.g, c.b});
  if (hi < 90) return Hue::Dark;
  if (lo > 215) return Hue::White;
  if (hi - lo < 60) return Hue::Other;
  if (c.r > 150 && c.g > 120 && c.b < c.g - 60 && std::abs(c.r - c.g) < 90) return Hue::Yellow;
  if (c.r == hi && c.r > c.g + 60 && c.r > c.b + 60) return Hue::Red;
  if (c.g == hi && c.g > c.r + 40 && c.g > c.b + 20) return Hue::Green;
  if (c.b == hi && c.b > c.r + 60 && c.b > c.g + 20) return Hue::Blue;
  return Hue::Other;
}

const char* Name(Hue h) {
  switch (h) {
    case Hue::Red:
      return "red";
    case Hue::Green:
      return "green";
    case Hue::Blue:
      return "blue";
    case Hue::Yellow:
      return "yellow";
    case Hue::White:
      return "white";
    case Hue::Dark:
      return "dark";
    default:
      return "other";
  }
}

bool Picture::Load(const std::string& file, int windowWidth, int windowHeight) {
  // Both failure returns come before any member is written, so a failed load leaves the earlier
  // pixels and mapping as they were.
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return false;
  w = surface->w;
  h = surface->h;
  rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    // Surface rows may be padded to `pitch` bytes, so they are copied one by one; `rgb` holds
    // exactly w * 3 bytes per row, which the index arithmetic below relies on.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::copy(row, row + w * 3, rgb.begin() + static_cast<std::ptrdiff_t>(y) * w * 3);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);

  // The capture is either the letterboxed canvas alone or the whole window with its bars.
  float viewW = static_cast<float>(windowWidth), viewH = static_cast<float>(windowHeight);
  // A 1080 x 1800 capture has the canvas's shape, giving scale 2.25 and no offsets. A 1080 x 1920
  // capture of a window that size also gets scale 2.25, but offsetY 60 for the bar above.
  if (w * 800 == h * 480) viewW = 480, viewH = 800;
  float perPixel = static_cast<float>(w) / viewW;
  float fit = std::min(viewW / 480.0f, viewH / 800.0f);
  scale = fit * perPixel;
  offsetX = (viewW - 480.0f * fit) / 2.0f * perPixel;
  offsetY = (viewH - 800.0f * fit) / 2.0f * perPixel;
  return true;
}

Rgb Picture::Mean(float x, float y, float radius) const {
  int cx = static_cast<int>(offsetX + x * scale);
  int cy = static_cast<int>(offsetY + (800.0f - y) * scale);
  // At least one pixel, so a tiny radius still samples something. The square is clipped to the
  // picture, and one wholly outside gives black.
  int r = std::max(1, static_cast<int>(radius * scale));
  double sum[3] = {0, 0, 0};
  long n = 0;
  for (int py = std::max(0, cy - r); py < std::min(h, cy + r); ++py) {
    for (int px = std::max(0, cx - r); px < std::min(w, cx + r); ++px) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(py) * w + px) * 3];
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++n;
    }
  }
  if (n == 0) return {};
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
          static_cast<float>(sum[2] / n)};
}

float Picture::SpreadOver(int x0, int x1, int y0, int y1, int step) const {
  double sum = 0, sumSq = 0;
  long n = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); y += step) {
    for (int x = std::max(0, x0); x < std::min(w, x1); x += step) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += l;
      sumSq += l * l;
      ++n;
    }
  }
  if (n == 0) return 0;
  double mean = sum / n;
  // Variance is the mean of the squares less the square of the mean; rounding can push it just
  // below zero, where sqrt would give NaN.
  return static_cast<float>(std::sqrt(std::max(0.0, sumSq / n - mean * mean)));
}

float Picture::LumaSpread() const {
  return SpreadOver(0, w, 0, h, std::max(1, std::min(w, h) / 64));
}

float Picture::LumaSpreadIn(float x, float y, float width, float height) const {
  return SpreadOver(static_cast<int>(offsetX + (x - width / 2) * scale),
                    static_cast<int>(offsetX + (x + width / 2) * scale),
                    static_cast<int>(offsetY + (800.0f - y - height / 2) * scale),
                    static_cast<int>(offsetY + (800.0f - y + height / 2) * scale), 1);
}

// Averages the absolute differences of the three channels. Pictures of unequal size, or empty
// ones, count as 255, so a first picture compared with a default one differs fully.
float Picture::Difference(const Picture& other) const {
  if (other.w != w || other.h != h || w == 0 || h == 0) return 255;
  double sum = 0;
  long n = 0;
  for (int y = 0; y < h; y += std::max(1, h / 96)) {
    for (int x = 0; x < w; x += std::max(1, w / 96)) {
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
      for (int k = 0; k < 3; ++k) sum += std::abs(int{rgb[i + k]} - int{other.rgb[i + k]});
      n += 3;
    }
  }
  return static_cast<float>(sum / static_cast<double>(n));
}

// Scale comes from the width alone, so `height` must match the picture's shape. At 1080 x 1920
// with a canvas 480 x 853.33, scale is 2.25 and offsetY 120, which puts y = 0 at pixel row 1920,
// the bottom edge.
void Picture::UseCanvas(float width, float height) {
  scale = static_cast<float>(w) / width;
  offsetX = 0;
  offsetY = (height - 800.0f) * scale;
}

}  // namespace e2e
