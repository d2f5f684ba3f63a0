/*
 * Builds vector art on Cairo contexts: colour helpers, path builders, blurred effects, noise
 * textures and a seeded random generator. Path builders append to the current path, and the
 * effects take such a builder as a callback, which they may run several times and on a different
 * context. A blurred effect measures the shape in device pixels, rasterises it into an A8 mask,
 * blurs the mask and paints a colour through it. The effects discard the context's current path,
 * so fill or stroke a pending path first. Noise and random numbers depend only on seeds and
 * inputs, so results repeat.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// Takes one byte per channel and ignores bits above the low 24. 0x2F80ED gives red 47 / 255, about
// 0.184.
Rgb Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is interpolated along with the colour. t is not clamped, so values outside 0 to 1
// extrapolate past x or y.
Rgb Mix(Rgb x, Rgb y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Rgb Lighten(Rgb c, double t) {
  // The target colour borrows c's own alpha, so mixing leaves the transparency unchanged.
  return Mix(c, {1, 1, 1, c.a}, t);
}
Rgb Darken(Rgb c, double t) {
  return Mix(c, {0, 0, 0, c.a}, t);
}
Rgb Alpha(Rgb c, double alpha) {
  return {c.r, c.g, c.b, alpha};
}

Rgb Hsv(double h, double s, double v, double alpha) {
  // fmod keeps the sign of its input, so 360 is added and the remainder taken again. A hue of -30
  // becomes 330, then 5.5: sector 5, halfway through.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  int i = static_cast<int>(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

void SetColor(cairo_t* cr, Rgb c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Seats 1 to 3 have their own cases; every other number, 4 included, gets the yellow palette.
SeatPalette Seat(int seat) {
  switch (seat) {
    case 1:
      return {Hex(0x2F80ED), Hex(0x8CC4FF), Hex(0x17428F)};
    case 2:
      return {Hex(0xE53935), Hex(0xFF9A8F), Hex(0x8E1616)};
    case 3:
      return {Hex(0x2EB350), Hex(0x93EBA5), Hex(0x176B2D)};
    default:
      return {Hex(0xF8C21C), Hex(0xFFEB8A), Hex(0xB07A05)};
  }
}

static void AddStops(cairo_pattern_t* p, Stops stops) {
  for (const Stop& s : stops) {
    cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
  }
}

void SourceLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  // cairo_set_source took its own reference, so this only drops ours and the pattern lives on as
  // the source.
  cairo_pattern_destroy(p);
}

void SourceRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                  Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void SourceRadial(cairo_t* cr, double cx, double cy, double r, Stops stops) {
  SourceRadial(cr, cx, cy, 0, cx, cy, r, stops);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Corners may not take more than half of either side. A 100 by 20 box with r = 30 is drawn with
  // r = 10, which gives round ends.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
  // first corner. The straight sides come from the same behaviour, as each arc is joined to the
  // one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Points are transformed as they are added, so restoring the matrix keeps the ellipse's shape, and
// a later stroke has an even width. rx and ry must not be zero, because Cairo rejects a matrix
// that can't be inverted.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  std::vector<Pt> pts;
  // Even steps lie on the outer radius and odd ones on the inner. Five points give ten vertices 36
  // degrees apart, and the default rotation puts the first at the top, since y grows downwards.
  for (int i = 0; i < points * 2; ++i) {
    double a = rotation + i * kPi / points;
    double r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  PolygonPath(cr, pts);
}

void RoundStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                   double rotation) {
  std::vector<Pt> pts;
  for (int i = 0; i < points * 2; ++i) {
    double a = rotation + i * kPi / points;
    double r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  RoundPolygonPath(cr, pts, outer * 0.12);
}

void PolygonPath(cairo_t* cr, const std::vector<Pt>& points) {
  cairo_new_sub_path(cr);
  // After cairo_new_sub_path there is no current point, so the first cairo_line_to acts as a move.
  for (const Pt& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Each corner is replaced by a curve that starts and ends r away from it along its two edges.
// Neighbouring points must differ, because the edge lengths are used as divisors.
void RoundPolygonPath(cairo_t* cr, const std::vector<Pt>& pts, double r) {
  size_t n = pts.size();
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with n = 4,
    // the point before 0 is 3.
    Pt a = pts[(i + n - 1) % n], p = pts[i], b = pts[(i + 1) % n];
    double la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
    // The cut is limited to half of each edge so that the curves at its two ends can't overlap.
    double ra = std::min(r, la / 2), rb = std::min(r, lb / 2);
    Pt p1{p.x + (a.x - p.x) / la * ra, p.y + (a.y - p.y) / la * ra};
    Pt p2{p.x + (b.x - p.x) / lb * rb, p.y + (b.y - p.y) / lb * rb};
    cairo_line_to(cr, p1.x, p1.y);
    // Control points about two thirds of the way to the corner make this cubic nearly the
    // quadratic curve that has the corner as its control point.
    cairo_curve_to(cr, p1.x + (p.x - p1.x) * 0.66, p1.y + (p.y - p1.y) * 0.66,
                   p2.x + (p.x - p2.x) * 0.66, p2.y + (p.y - p2.y) * 0.66, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// The outline is defined in a unit square around the origin, then scaled by s and moved to (cx,
// cy). It starts at the bottom tip, goes up the left lobe to the notch at (0, -0.26) and returns
// down the right.
void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  auto X = [&](double x) { return cx + x * s; };
  auto Y = [&](double y) { return cy + y * s; };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, X(0), Y(0.45));
  cairo_curve_to(cr, X(-0.2), Y(0.3), X(-0.5), Y(0.1), X(-0.5), Y(-0.15));
  cairo_curve_to(cr, X(-0.5), Y(-0.36), X(-0.36), Y(-0.47), X(-0.24), Y(-0.47));
  cairo_curve_to(cr, X(-0.1), Y(-0.47), X(0), Y(-0.37), X(0), Y(-0.26));
  cairo_curve_to(cr, X(0), Y(-0.37), X(0.1), Y(-0.47), X(0.24), Y(-0.47));
  cairo_curve_to(cr, X(0.36), Y(-0.47), X(0.5), Y(-0.36), X(0.5), Y(-0.15));
  cairo_curve_to(cr, X(0.5), Y(0.1), X(0.2), Y(0.3), X(0), Y(0.45));
  cairo_close_path(cr);
}

void BoltPath(cairo_t* cr, double cx, double cy, double s) {
  std::vector<Pt> unit = {{0.06, -0.5}, {0.34, -0.5},  {0.12, -0.1}, {0.36, -0.1},
                          {-0.2, 0.5},  {-0.04, 0.04}, {-0.3, 0.04}};
  std::vector<Pt> pts;
  for (Pt p : unit) pts.push_back({cx + p.x * s, cy + p.y * s});
  RoundPolygonPath(cr, pts, s * 0.025);
}

namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The device-space box of the shape's fill, grown by margin pixels.
Box DeviceBox(cairo_t* cr, const PathFn& shape, double margin) {
  cairo_new_path(cr);
  shape(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  // All four corners are transformed because under rotation any of them may become the extreme
  // one.
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  Box b;
  // NaN corners fail every comparison and leave the limits at their starting values. Returning the
  // zero box avoids converting NaN to int.
  if (maxX < minX) return b;
  b.x = static_cast<int>(std::floor(minX - margin));
  b.y = static_cast<int>(std::floor(minY - margin));
  // The origin is rounded down and the far edge up: 10.4 to 20.2 with margin 5 gives x = 5 and w =
  // 26 - 5 = 21. The cap bounds mask memory, and a larger box loses its right or bottom part.
  b.w = std::clamp(static_cast<int>(std::ceil(maxX + margin)) - b.x, 1, 8192);
  b.h = std::clamp(static_cast<int>(std::ceil(maxY + margin)) - b.y, 1, 8192);
  return b;
}

// Measures along the user x axis only, so under scale(2, 3) a length of 4 becomes 8.
double DeviceLength(cairo_t* cr, double d) {
  double dx = d, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// Wide blurs lose nothing when computed on a smaller mask.
int MaskScale(double sigma) {
  return sigma >= 12 ? 4 : sigma >= 5 ? 2 : 1;
}

// Draws the shape into a fresh A8 mask covering the box (shrunk by `scale`), in the same
// user space as cr.
cairo_surface_t* ShapeMask(cairo_t* cr, const PathFn& shape, const Box& b, bool inverted,
                           int scale) {
  // Sizes round up so that the mask still covers the box: 101 pixels at scale 4 need 26 mask
  // pixels.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, (b.w + scale - 1) / scale,
                                                     (b.h + scale - 1) / scale);
  cairo_t* mc = cairo_create(mask);
  // The inverted mask starts opaque and the fill then clears the shape, leaving coverage only
  // outside it.
  if (inverted) {
    cairo_paint(mc);
    cairo_set_operator(mc, CAIRO_OPERATOR_CLEAR);
  }
  cairo_matrix_t user, shift, total;
  cairo_get_matrix(cr, &user);
  // Cairo applies the translation before the scale here, and the multiply below applies the user
  // matrix before both. A device x of 120 with the box at 100 and scale 4 lands on mask x = 5.
  cairo_matrix_init_scale(&shift, 1.0 / scale, 1.0 / scale);
  cairo_matrix_translate(&shift, -b.x, -b.y);
  cairo_matrix_multiply(&total, &user, &shift);
  cairo_set_matrix(mc, &total);
  shape(mc);
  cairo_fill(mc);
  cairo_destroy(mc);
  cairo_surface_flush(mask);
  return mask;
}

void MaskAt(cairo_t* cr, cairo_surface_t* mask, double x, double y, Rgb color, cairo_operator_t op,
            int scale) {
  cairo_save(cr);
  // With the identity matrix, x and y are device pixels. The clip already set on cr still applies.
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, op);
  SetColor(cr, color);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
  cairo_matrix_t m;
  // A pattern matrix maps from the target to the pattern, so it shrinks even though the mask
  // appears enlarged. With x = 100 and scale 2, device x 108 reads mask x 4.
  cairo_matrix_init_scale(&m, 1.0 / scale, 1.0 / scale);
  cairo_matrix_translate(&m, -x, -y);
  cairo_pattern_set_matrix(p, &m);
  cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
  cairo_mask(cr, p);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Keeps a running sum over a window of 2 * radius + 1 pixels, so the cost per pixel doesn't depend
// on the radius. Pixels past the ends count as zero: with radius 1, the row 0 0 90 0 0 becomes 0
// 30 30 30 0.
void BoxRows(uint8_t* data, int w, int h, int stride, int radius, std::vector<int>& line) {
  const int width = 2 * radius + 1;
  line.resize(w);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = data + y * stride;
    // The row is overwritten in place, yet the window must still subtract original values.
    for (int i = 0; i < w; ++i) line[i] = row[i];
    int sum = 0;
    for (int i = 0; i <= radius && i < w; ++i) sum += line[i];
    for (int i = 0; i < w; ++i) {
      row[i] = static_cast<uint8_t>(sum / width);
      int add = i + radius + 1, drop = i - radius;
      if (add < w) sum += line[add];
      if (drop >= 0) sum -= line[drop];
    }
  }
}

// Column sums walk the rows in order, which keeps the pass cache friendly.
void BoxColumns(uint8_t* data, int w, int h, int stride, int radius, std::vector<uint8_t>& copy,
                std::vector<int>& sums) {
  const int width = 2 * radius + 1;
  // Results replace the rows as the window moves down, so both the added and the dropped row are
  // read from this copy.
  copy.assign(data, data + static_cast<size_t>(stride) * h);
  sums.assign(w, 0);
  for (int y = 0; y <= radius && y < h; ++y) {
    const uint8_t* src = &copy[static_cast<size_t>(y) * stride];
    for (int x = 0; x < w; ++x) sums[x] += src[x];
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = data + y * stride;
    for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(sums[x] / width);
    int add = y + radius + 1, drop = y - radius;
    if (add < h) {
      const uint8_t* src = &copy[static_cast<size_t>(add) * stride];
      for (int x = 0; x < w; ++x) sums[x] += src[x];
    }
    if (drop >= 0) {
      const uint8_t* src = &copy[static_cast<size_t>(drop) * stride];
      for (int x = 0; x < w; ++x) sums[x] -= src[x];
    }
  }
}

}  // namespace

// Approximates a Gaussian blur with three box passes in each direction. The mask must be A8, since
// the passes treat each byte as a pixel. A sigma under 0.4 leaves it unchanged.
void BlurA8(cairo_surface_t* mask, double sigma) {
  if (sigma < 0.4) return;
  cairo_surface_flush(mask);
  int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  int stride = cairo_image_surface_get_stride(mask);
  uint8_t* data = cairo_image_surface_get_data(mask);
  // Three boxes of width W have a total variance of (W * W - 1) / 4. Solving for sigma squared
  // gives W = sqrt(4 * sigma * sigma + 1), and the radius is (W - 1) / 2. Sigma 3 gives 2.54,
  // rounded to 3.
  int radius =
      std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<int> line, sums;
  std::vector<uint8_t> copy;
  for (int pass = 0; pass < 3; ++pass) {
    BoxRows(data, w, h, stride, radius, line);
    BoxColumns(data, w, h, stride, radius, copy, sums);
  }
  // Cairo must be told that the pixels were changed directly, or it may go on using stale
  // contents.
  cairo_surface_mark_dirty(mask);
}

// The whole blurred shape is painted, including the part beneath it, so call this before drawing
// the shape itself.
void SoftShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Rgb color) {
  double sigma = DeviceLength(cr, blur);
  int scale = MaskScale(sigma);
  Box b = DeviceBox(cr, shape, sigma * 3 + 2 + scale);
  // The margin is at least 3 pixels, so this catches the zero box from DeviceBox's early return.
  if (b.w <= 1 && b.h <= 1) return;
  cairo_surface_t* mask = ShapeMask(cr, shape, b, false, scale);
  // The mask is smaller than the device box, so the blur shrinks with it: sigma 16 uses scale 4
  // and blurs by 4.
  BlurA8(mask, sigma / scale);
  double ox = dx, oy = dy;
  cairo_user_to_device_distance(cr, &ox, &oy);
  MaskAt(cr, mask, b.x + ox, b.y + oy, color, CAIRO_OPERATOR_OVER, scale);
  cairo_surface_destroy(mask);
}

void Glow(cairo_t* cr, const PathFn& shape, double blur, Rgb color, cairo_operator_t op) {
  double sigma = DeviceLength(cr, blur);
  int scale = MaskScale(sigma);
  Box b = DeviceBox(cr, shape, sigma * 3 + 2 + scale);
  cairo_surface_t* mask = ShapeMask(cr, shape, b, false, scale);
  BlurA8(mask, sigma / scale);
  MaskAt(cr, mask, b.x, b.y, color, op, scale);
  cairo_surface_destroy(mask);
}

// Blurs the area outside the shape so that it bleeds inwards, then clips to the shape. With an
// offset of (0, 4) the clear hole moves down and the dark band shows along the top inside edge.
void InnerShadow(cairo_t* cr, const PathFn& shape, double blur, double dx, double dy, Rgb color) {
  double sigma = DeviceLength(cr, blur);
  int scale = MaskScale(sigma);
  double ox = dx, oy = dy;
  cairo_user_to_device_distance(cr, &ox, &oy);
  // The offset is part of the margin because the shifted mask must still cover the shape, and its
  // own borders fade during the blur.
  Box b = DeviceBox(cr, shape, sigma * 3 + std::hypot(ox, oy) + 2 + scale);
  cairo_surface_t* mask = ShapeMask(cr, shape, b, true, scale);
  BlurA8(mask, sigma / scale);
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  MaskAt(cr, mask, b.x + ox, b.y + oy, color, CAIRO_OPERATOR_OVER, scale);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void Gloss(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h,
           double strength) {
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  // For h = 100 the ellipse spans y - 14 to y + 54, so it ends just before the gradient reaches
  // zero at y + 55.
  Ellipse(cr, x + w / 2, y + h * 0.2, w * 0.46, h * 0.34);
  SourceLinear(cr, 0, y, 0, y + h * 0.55,
               {{0, {1, 1, 1, strength}}, {0.7, {1, 1, 1, strength * 0.25}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Bevel(cairo_t* cr, const PathFn& shape, double width, double x0, double y0, double x1,
           double y1, double strength) {
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  // cairo_clip consumed the path, so it has to be built again for the stroke.
  shape(cr);
  // The clip hides the outer half of the stroke, so doubling leaves the requested width inside the
  // shape.
  cairo_set_line_width(cr, width * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // White turns to black between 0.45 and 0.55, where both are fully transparent, so no grey seam
  // appears.
  SourceLinear(cr, x0, y0, x1, y1,
               {{0, {1, 1, 1, strength}},
                {0.45, {1, 1, 1, 0}},
                {0.55, {0, 0, 0, 0}},
                {1, {0, 0, 0, strength * 0.8}}});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Unsigned arithmetic wraps by definition, so negative cell coordinates hash consistently too.
static uint32_t Hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
               static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double ValueNoise(double x, double y, uint32_t seed) {
  // floor, unlike a plain cast, keeps cells continuous below zero: x = -0.25 falls in cell -1 with
  // tx = 0.75.
  double fx = std::floor(x), fy = std::floor(y);
  int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // The smoothstep curve has zero slope at 0 and 1, which hides creases at cell borders. Here 0.75
  // becomes about 0.844.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  constexpr double kScale = 1.0 / 4294967295.0;
  double a = Hash2(xi, yi, seed) * kScale, b = Hash2(xi + 1, yi, seed) * kScale;
  double c = Hash2(xi, yi + 1, seed) * kScale, d = Hash2(xi + 1, yi + 1, seed) * kScale;
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Sums noise layers of halving strength and roughly doubling frequency, each with its own seed.
// Dividing by the total weight, 1.75 for three octaves, keeps the result in 0 to 1. octaves must
// be at least 1, or that weight is zero.
double Fbm(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + i * 131u) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return sum / norm;
}

Canvas PixelTexture(int w, int h, const std::function<Rgb(double x, double y)>& f) {
  Canvas out(w, h);
  cairo_surface_t* s = out.Surface();
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      // Samples at pixel centres, so the first pixel is (0.5, 0.5).
      Rgb c = f(x + 0.5, y + 0.5);
      double a = std::clamp(c.a, 0.0, 1.0);
      // Cairo's ARGB32 pixels are native-endian words with colour premultiplied by alpha. Pure red
      // at alpha 0.5 stores 128 in both the alpha and red bytes.
      row[x] = (byte(a) << 24) | (byte(c.r * a) << 16) | (byte(c.g * a) << 8) | byte(c.b * a);
    }
  }
  cairo_surface_mark_dirty(s);
  return out;
}

void PaintTexture(cairo_t* cr, const Canvas& tex, double x, double y, double w, double h,
                  double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / tex.Width(), h / tex.Height());
  cairo_set_source_surface(cr, tex.Surface(), 0, 0);
  // Filter and extend belong to the source pattern, so they must be set after the source is
  // chosen.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels, so filtering doesn't fade the border into transparency. It
  // also extends the texture without limit, which is why the rectangle clip is needed.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, tex.Width(), tex.Height());
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Leaves the chosen font and size set on cr.
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold,
              const char* family) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Centres the inked box rather than the advance width or baseline. With x_bearing 2, width 10
  // and cx 100, the origin is 93 and the ink runs from 95 to 105.
  cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
  cairo_text_path(cr, text.c_str());
}

// state_ must not be zero, since shifts and xors would keep it there. The final multiply scrambles
// only the returned value, not the stored state.
uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform(double lo, double hi) {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, giving
  // a factor from 0 to just under 1.
  return lo + (hi - lo) * ((Next() >> 11) * (1.0 / 9007199254740992.0));
}

int Rng::Int(int lo, int hiInclusive) {
  // Both ends are included: Int(1, 6) takes a remainder of 0 to 5 and adds 1. hiInclusive must not
  // be below lo, and the span must fit in an int.
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiInclusive - lo + 1));
}

}  // namespace assetgen
