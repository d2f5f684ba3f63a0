#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgb Hex(uint32_t rgb, double alpha = 1.0);
Rgb Mix(Rgb x, Rgb y, double t);
Rgb Lighten(Rgb c, double t);
Rgb Darken(Rgb c, double t);
Rgb Alpha(Rgb c, double alpha);
Rgb Hsv(double hueDegrees, double saturation, double value, double alpha = 1.0);
void SetColor(cairo_t* cr, Rgb c);

// The four seat colours: 1 blue, 2 red, 3 green, 4 yellow.
struct SeatPalette {
  Rgb base, light, dark;
};
SeatPalette Seat(int seat);

struct Stop {
  double at;
  Rgb color;
};
using Stops = std::initializer_list<Stop>;
void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
void SourceRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  Stops stops);
void SourceRadial(cairo_t* cr, double cx, double cy, double r, Stops stops);

// Paths (appended to the current path).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void RoundStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                   double rotation = -kPi / 2);
struct Pt {
  double x, y;
};
void PolygonPath(cairo_t* cr, const std::vector<Pt>& points);
// A closed path through the points with rounded corners of radius r.
void RoundPolygonPath(cairo_t* cr, const std::vector<Pt>& points, double r);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void BoltPath(cairo_t* cr, double cx, double cy, double size);

using PathFn = std::function<void(cairo_t*)>;

// A blurred copy of the shape's fill, offset by (dx, dy); blur and offsets in user units.
void SoftShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Rgb color);
// A blurred halo around the shape, drawn with the given operator (ADD glows on dark art).
void Glow(cairo_t* cr, const PathFn& shape, double blur, Rgb color,
          cairo_operator_t op = CAIRO_OPERATOR_OVER);
// Shading on the inside edge of the shape: dark along the far side of (dx, dy).
void InnerShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Rgb color);
// A glossy white sheen over the top part of the shape.
void Gloss(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h,
           double strength = 0.55);
// A bevel stroke: light towards the upper left, dark towards the lower right.
void Bevel(cairo_t* cr, const PathFn& shape, double width, double x0, double y0, double x1,
           double y1, double strength = 0.6);

void BlurA8(cairo_surface_t* mask, double sigma);

// Deterministic noise in [0, 1].
double ValueNoise(double x, double y, uint32_t seed);
double Fbm(double x, double y, int octaves, uint32_t seed);

// A canvas filled pixel by pixel; f gets pixel coordinates.
Canvas PixelTexture(int w, int h, const std::function<Rgb(double x, double y)>& f);
// Paints a texture stretched over the rectangle, clipped by the current clip.
void PaintTexture(cairo_t* cr, const Canvas& tex, double x, double y, double w, double h,
                  double alpha = 1.0);

// Appends the text's outline centred on (cx, cy).
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size,
              bool bold = true, const char* family = "DejaVu Sans");

// Small deterministic generator (xorshift) so every run draws the same pictures.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  double Uniform(double lo = 0.0, double hi = 1.0);
  int Int(int lo, int hiInclusive);

 private:
  uint64_t state_;
};

}  // namespace assetgen
