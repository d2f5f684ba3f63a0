#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  float r = 0, g = 0, b = 0;
  float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  std::string Describe() const;
};

/// The colour families the checks tell apart; anything unsaturated is Other.
enum class Hue { Red, Green, Blue, Yellow, White, Dark, Other };
Hue Classify(const Rgb& c);
const char* Name(Hue h);

/// A screenshot of the game's window, read with SDL_image, addressed in canvas units
/// (480 x 800, origin bottom-left, y up) through the same letterbox the window uses.
class Picture {
 public:
  /// False when the file is missing or not yet a whole PNG.
  bool Load(const std::string& file, int windowWidth, int windowHeight);
  int width() const { return w; }
  int height() const { return h; }
  /// The mean colour of the square of half-size `radius` canvas units around (x, y).
  Rgb Mean(float x, float y, float radius) const;
  /// The standard deviation of the luma over a coarse grid: near 0 for a blank picture.
  float LumaSpread() const;
  /// The same within a rectangle of canvas units centred on (x, y): near 0 where nothing is
  /// drawn on a plain ground, high where there is text.
  float LumaSpreadIn(float x, float y, float width, float height) const;
  /// The mean luma difference to another picture of the same size, over a coarse grid.
  float Difference(const Picture& other) const;
  /// Addresses the picture as a whole window of `width` x `height` canvas units (a canvas that
  /// expands to the window's shape) instead of a letterboxed 480 x 800.
  void UseCanvas(float width, float height);

 private:
  // The luma's standard deviation over pixels [x0, x1) x [y0, y1), every `step`-th one.
  float SpreadOver(int x0, int x1, int y0, int y1, int step) const;
  int w = 0, h = 0;
  // Canvas to picture: pixel = offset + canvas * scale (y flipped).
  float scale = 1, offsetX = 0, offsetY = 0;
  std::vector<std::uint8_t> rgb;
};

}  // namespace e2e
