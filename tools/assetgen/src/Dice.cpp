// The ten dice designs: result faces, tumbling frames and shop thumbnails.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Selects the surface in FaceSurface, the rim in EdgeColor and the pip style in Pips; Wood, Marble
// and Onyx also need a grain from MakeTextures. A new value needs a case in FaceSurface, or its
// faces stay unpainted.
enum class Material { Plastic, Gem, Metal, Wood, Marble, Onyx, Neon, Candy };

struct DiceDesign {
  Material material;
  Rgb body;
  Rgb pip;
  // Colours the single pip of a one, and also ends the gradient of the Neon frame.
  Rgb onePip;
};

// Numbers outside 1 to 10 are clamped, so 0 gives the first design and 11 the last. The table is
// built on the first call and then shared; callers get a copy.
DiceDesign Design(int m) {
  static const std::array<DiceDesign, 10> designs = {{
      {Material::Plastic, Hex(0xF8F4EA), Hex(0x23232B), Hex(0xD7262E)},
      {Material::Plastic, Hex(0xE0302C), Hex(0xFFFFFF), Hex(0xFFFFFF)},
      {Material::Gem, Hex(0x1F6FE5), Hex(0xFFFFFF), Hex(0xFFFFFF)},
      {Material::Gem, Hex(0x17A85A), Hex(0xFFE082), Hex(0xFFE082)},
      {Material::Metal, Hex(0xF2BE38), Hex(0x5C3B00), Hex(0x5C3B00)},
      {Material::Onyx, Hex(0x2A2A33), Hex(0xF4CD55), Hex(0xF4CD55)},
      {Material::Wood, Hex(0xC98A4B), Hex(0x3F2410), Hex(0x3F2410)},
      {Material::Marble, Hex(0xEDEDF0), Hex(0x1D3A66), Hex(0x1D3A66)},
      {Material::Candy, Hex(0xFF72B0), Hex(0xFFFFFF), Hex(0xFFFFFF)},
      {Material::Neon, Hex(0x171B33), Hex(0x3DF4FF), Hex(0xFF4FD8)},
  }};
  return designs[std::clamp(m, 1, 10) - 1];
}

// Material textures for one design, drawn once per job.
struct Textures {
  // Set only for Wood, Marble and Onyx, and null otherwise. FaceSurface dereferences it for those
  // three, so a design has to be drawn with the textures made for it.
  std::unique_ptr<Canvas> grain;
};

Textures MakeTextures(const DiceDesign& d, int m) {
  Textures t;
  uint32_t seed = 77u + static_cast<uint32_t>(m);
  if (d.material == Material::Wood) {
    t.grain = std::make_unique<Canvas>(PixelTexture(128, 128, [&](double x, double y) {
      double warp = Fbm(x * 0.018, y * 0.05, 4, seed) * 9.0;
      double ring = 0.5 + 0.5 * std::sin((y * 0.07 + warp) * 2.0);
      double fine = Fbm(x * 0.3, y * 0.02, 2, seed + 9);
      double k = std::pow(ring, 2.5) * 0.7 + fine * 0.3;
      return Mix(Lighten(d.body, 0.18), Darken(d.body, 0.38), k);
    }));
  } else if (d.material == Material::Marble) {
    t.grain = std::make_unique<Canvas>(PixelTexture(128, 128, [&](double x, double y) {
      double v = Fbm(x * 0.025, y * 0.025, 5, seed);
      double vein = std::abs(std::sin((x * 0.035 + y * 0.02 + v * 6.0) * kPi));
      // The power lifts all but the smallest values towards 1, where the body colour is: 0.1
      // becomes about 0.6. Grey stays only in thin lines where the sine crosses zero.
      double k = std::pow(vein, 0.22);
      return Mix(Hex(0x8E96A8), d.body, k);
    }));
  } else if (d.material == Material::Onyx) {
    t.grain = std::make_unique<Canvas>(PixelTexture(128, 128, [&](double x, double y) {
      double v = Fbm(x * 0.04, y * 0.04, 4, seed);
      double band = 0.5 + 0.5 * std::sin((x * 0.05 - y * 0.03 + v * 4) * kPi);
      return Mix(Darken(d.body, 0.35), Lighten(d.body, 0.12), band * 0.8);
    }));
  }
  return t;
}

constexpr double kFaceRadius = 0.2;

// The margin of 0.03 on each side leaves a strip of the cube's edge colour visible between
// neighbouring faces.
void FacePath(cairo_t* cr) {
  RoundedRect(cr, 0.03, 0.03, 0.94, 0.94, kFaceRadius);
}

// The face's surface in the unit square (its user space maps the face onto [0, 1]^2).
void FaceSurface(cairo_t* cr, const DiceDesign& d, const Textures& t) {
  cairo_save(cr);
  FacePath(cr);
  cairo_clip(cr);
  Rgb b = d.body;
  switch (d.material) {
    case Material::Plastic:
      SourceLinear(cr, 0, 0, 1, 1, {{0, Lighten(b, 0.35)}, {0.5, b}, {1, Darken(b, 0.12)}});
      cairo_paint(cr);
      break;
    case Material::Candy:
      SourceLinear(cr, 0, 0, 1, 1, {{0, Lighten(b, 0.3)}, {1, Hex(0xB44BE1)}});
      cairo_paint(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
      for (int i = -4; i < 6; ++i) {
        cairo_move_to(cr, i * 0.22, 0);
        cairo_line_to(cr, i * 0.22 + 0.1, 0);
        cairo_line_to(cr, i * 0.22 + 1.1, 1);
        cairo_line_to(cr, i * 0.22 + 1.0, 1);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      break;
    case Material::Gem:
      SourceRadial(cr, 0.32, 0.28, 0, 0.5, 0.5, 0.75,
                   {{0, Lighten(b, 0.55)}, {0.45, b}, {1, Darken(b, 0.45)}});
      cairo_paint(cr);
      cairo_set_line_width(cr, 0.012);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
      // The diamond and the four lines to the corners share one stroke, so the translucent white
      // does not double where they meet.
      PolygonPath(cr, {{0.5, 0.12}, {0.88, 0.5}, {0.5, 0.88}, {0.12, 0.5}});
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0.5, 0.12);
      cairo_move_to(cr, 1, 0);
      cairo_line_to(cr, 0.88, 0.5);
      cairo_move_to(cr, 1, 1);
      cairo_line_to(cr, 0.5, 0.88);
      cairo_move_to(cr, 0, 1);
      cairo_line_to(cr, 0.12, 0.5);
      cairo_stroke(cr);
      break;
    case Material::Metal:
      SourceLinear(cr, 0, 0, 1, 1,
                   {{0, Lighten(b, 0.55)},
                    {0.3, b},
                    {0.55, Darken(b, 0.22)},
                    {0.75, Lighten(b, 0.35)},
                    {1, Darken(b, 0.1)}});
      cairo_paint(cr);
      break;
    case Material::Neon:
      SourceRadial(cr, 0.5, 0.4, 0.8, {{0, Lighten(b, 0.15)}, {1, Darken(b, 0.4)}});
      cairo_paint(cr);
      cairo_set_line_width(cr, 0.03);
      SourceLinear(cr, 0, 0, 1, 1, {{0, Alpha(d.pip, 0.9)}, {1, Alpha(d.onePip, 0.9)}});
      RoundedRect(cr, 0.1, 0.1, 0.8, 0.8, 0.14);
      cairo_stroke(cr);
      break;
    case Material::Wood:
    case Material::Marble:
    case Material::Onyx:
      PaintTexture(cr, *t.grain, 0, 0, 1, 1);
      SourceLinear(cr, 0, 0, 1, 1,
                   {{0, {1, 1, 1, 0.25}}, {0.5, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.18}}});
      cairo_paint(cr);
      break;
  }
  cairo_restore(cr);
}

std::vector<Pt> PipCentres(int value) {
  const double a = 0.27, c = 0.5, z = 0.73;
  switch (value) {
    case 1:
      return {{c, c}};
    case 2:
      return {{a, a}, {z, z}};
    case 3:
      return {{a, a}, {c, c}, {z, z}};
    case 4:
      return {{a, a}, {z, a}, {a, z}, {z, z}};
    case 5:
      return {{a, a}, {z, a}, {c, c}, {a, z}, {z, z}};
    default:
      return {{a, a}, {z, a}, {a, c}, {z, c}, {a, z}, {z, z}};
  }
}

void Pips(cairo_t* cr, const DiceDesign& d, int value) {
  double r = value == 1 ? 0.125 : 0.085;
  Rgb pip = value == 1 ? d.onePip : d.pip;
  for (Pt p : PipCentres(value)) {
    if (d.material == Material::Neon) {
      Circle(cr, p.x, p.y, r * 2.3);
      SourceRadial(cr, p.x, p.y, r * 2.3, {{0.3, Alpha(pip, 0.55)}, {1, Alpha(pip, 0)}});
      cairo_fill(cr);
      Circle(cr, p.x, p.y, r);
      SourceRadial(cr, p.x, p.y, r, {{0, Hex(0xFFFFFF)}, {0.6, pip}, {1, Darken(pip, 0.2)}});
      cairo_fill(cr);
      continue;
    }
    // A recessed pip: its upper rim is in shadow, its lower rim catches the light.
    Circle(cr, p.x, p.y + r * 0.12, r * 1.08);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    Circle(cr, p.x, p.y, r);
    SourceRadial(cr, p.x - r * 0.3, p.y - r * 0.4, 0, p.x, p.y, r * 1.05,
                 {{0, Darken(pip, 0.35)}, {0.7, pip}, {1, Lighten(pip, 0.15)}});
    cairo_fill(cr);
    if (d.material == Material::Metal || d.material == Material::Onyx ||
        d.material == Material::Gem) {
      Circle(cr, p.x + r * 0.25, p.y + r * 0.3, r * 0.35);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
      cairo_fill(cr);
    }
  }
}

void Face(cairo_t* cr, const DiceDesign& d, const Textures& t, int value) {
  FaceSurface(cr, d, t);
  Pips(cr, d, value);
}

Rgb EdgeColor(const DiceDesign& d) {
  if (d.material == Material::Neon) return Darken(d.body, 0.5);
  if (d.material == Material::Candy) return Hex(0xB0407E);
  return Darken(d.body, d.material == Material::Plastic ? 0.22 : 0.35);
}

// The flat result face, seen from straight above with its front side showing.
Canvas ResultFace(const DiceDesign& d, const Textures& t, int value) {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  // The body reaches down to 118 while the painted face ends near 107, so about 11 pixels of the
  // edge colour show below it, against 3 above. That difference is the visible front side.
  auto body = [](cairo_t* k) { RoundedRect(k, 12, 12, 104, 106, 26); };
  SoftShadow(cr, body, 4.5, 0, 4, {0, 0, 0, 0.42});
  body(cr);
  Rgb edge = EdgeColor(d);
  SourceLinear(cr, 0, 12, 0, 118, {{0, Lighten(edge, 0.2)}, {1, Darken(edge, 0.3)}});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 13, 12);
  cairo_scale(cr, 102, 98);
  Face(cr, d, t, value);
  cairo_restore(cr);
  // Repeats in pixels where FacePath falls under the mapping above: 13 + 0.03 * 102 is about 16,
  // and 0.94 * 98 about 92. The two have to change together.
  auto face = [](cairo_t* k) { RoundedRect(k, 16, 15, 96, 92, 20); };
  Gloss(cr, face, 16, 15, 96, 92, d.material == Material::Neon ? 0.18 : 0.4);
  return c;
}

struct Vec3 {
  double x, y, z;
};

// Turns v around the x axis, then y, then z, with angles in radians. The order matters, so corners
// and faces both go through this function to stay in line.
Vec3 Rotate(Vec3 v, double ax, double ay, double az) {
  double c = std::cos(ax), s = std::sin(ax);
  v = {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
  c = std::cos(ay);
  s = std::sin(ay);
  v = {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
  c = std::cos(az);
  s = std::sin(az);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// One side of a cube that reaches from -1 to 1: n points outwards, and u and v are the directions
// of the face's x and y axes.
struct CubeFace {
  Vec3 n, u, v;
  int value;
};

// Opposite sides add up to 7. In each entry the cross product of u and v is n; swapping or
// negating one of them would mirror the face.
const std::array<CubeFace, 6>& CubeFaces() {
  static const std::array<CubeFace, 6> faces = {{
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 6},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 2},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 3},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 4},
  }};
  return faces;
}

// Finds the convex outline by sorting the points and walking them left to right for one side and
// back for the other. Points that repeat or lie on a straight edge are dropped by the <= 0 test,
// so a cube seen head-on gives four points. The input must not be empty, as size() - 1 would wrap
// around.
std::vector<Pt> Hull(std::vector<Pt> p) {
  std::sort(p.begin(), p.end(), [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Pt o, Pt a, Pt b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Pt> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The walk back ends on the starting point again, which is cut off here.
  h.resize(k - 1);
  return h;
}

void Cube(cairo_t* cr, const DiceDesign& d, const Textures& t, double cx, double cy, double s,
          double ax, double ay, double az, bool shadow) {
  std::vector<Pt> corners;
  // The three bits of i pick the signs of the corner: 5 is (+1, -1, +1). Dropping z gives a view
  // without perspective, with s as half the edge length.
  for (int i = 0; i < 8; ++i) {
    Vec3 v = Rotate({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0}, ax, ay, az);
    corners.push_back({cx + v.x * s, cy + v.y * s});
  }
  std::vector<Pt> hull = Hull(corners);
  auto silhouette = [&](cairo_t* k) { RoundPolygonPath(k, hull, s * 0.32); };
  if (shadow) SoftShadow(cr, silhouette, s * 0.14, s * 0.06, s * 0.16, {0, 0, 0, 0.4});
  silhouette(cr);
  Rgb edge = EdgeColor(d);
  SourceLinear(cr, cx - s, cy - s, cx + s, cy + s,
               {{0, Lighten(edge, 0.25)}, {1, Darken(edge, 0.3)}});
  cairo_fill(cr);
  const Vec3 light = {-0.38, -0.58, 0.72};
  for (const CubeFace& f : CubeFaces()) {
    Vec3 n = Rotate(f.n, ax, ay, az);
    // Skips sides that face away or are almost edge-on. The mapping's area shrinks with n.z, and
    // cairo puts the context into an error state when a matrix cannot be inverted. The sides left
    // do not overlap, so they need no sorting.
    if (n.z < 0.04) continue;
    Vec3 u = Rotate(f.u, ax, ay, az), v = Rotate(f.v, ax, ay, az);
    // The corner where the face's (0, 0) lands. The matrix adds 2 * u and 2 * v across the face,
    // so (0.5, 0.5) lands on n, the middle of the side.
    Vec3 o = {n.x - u.x - v.x, n.y - u.y - v.y, n.z - u.z - v.z};
    cairo_matrix_t m;
    cairo_matrix_init(&m, 2 * u.x * s, 2 * u.y * s, 2 * v.x * s, 2 * v.y * s, cx + o.x * s,
                      cy + o.y * s);
    cairo_save(cr);
    cairo_transform(cr, &m);
    Face(cr, d, t, f.value);
    // The light vector is about one unit long, so this is the cosine of the angle to it. A value
    // of 1 lays white of alpha 0.15 over the face, 0.75 leaves it unchanged, and 0 lays black of
    // about 0.41 over it.
    double lit = n.x * light.x + n.y * light.y + n.z * light.z;
    FacePath(cr);
    if (lit > 0.75) {
      cairo_set_source_rgba(cr, 1, 1, 1, (lit - 0.75) * 0.6);
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, std::min(0.6, (0.75 - lit) * 0.55));
    }
    cairo_fill(cr);
    // Faces seen at a grazing angle fade into the rounded edge.
    if (n.z < 0.35) {
      FacePath(cr);
      SetColor(cr, Alpha(edge, (0.35 - n.z) / 0.35 * 0.8));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
}

// One tumbling frame: the cube drawn at several nearby angles and averaged (motion blur).
Canvas RollingFrame(const DiceDesign& d, const Textures& t, int frame) {
  constexpr int kSize = 128, kSamples = 8;
  std::vector<float> acc(kSize * kSize * 4, 0.0f);
  // Eleven frames make one turn around x and z and two around y, so a twelfth would equal the
  // first and the animation loops without a jump. The bob below has whole periods too.
  const double step = 2 * kPi / 11;
  for (int sIdx = 0; sIdx < kSamples; ++sIdx) {
    double f = frame + (sIdx / (kSamples - 1.0) - 0.5) * 0.2;
    double ax = 0.6 + f * step, ay = 0.35 + f * step * 2, az = 0.2 + f * step;
    double extent = 0;
    for (int i = 0; i < 8; ++i) {
      Vec3 v = Rotate({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0}, ax, ay, az);
      extent = std::max(extent, std::hypot(v.x, v.y));
    }
    // Keeps the cube near one size on screen: head-on the corners are about 1.41 from the centre
    // and s is 38.2; with a corner at the full 1.73 it would be 31.2 and is raised to 33.
    double s = std::clamp(54.0 / extent, 33.0, 42.0);
    double bob = std::sin(f * step * 2) * 2.5;
    Canvas sub(kSize, kSize);
    Cube(sub.Cr(), d, t, 64, 60 + bob, s, ax, ay, az, true);
    cairo_surface_flush(sub.Surface());
    const uint8_t* data = cairo_image_surface_get_data(sub.Surface());
    int stride = cairo_image_surface_get_stride(sub.Surface());
    for (int y = 0; y < kSize; ++y) {
      // The pixels are premultiplied, so plain averages of colour and alpha give the right blend,
      // with no dark fringe. The rows of acc have no padding, hence the separate stride.
      for (int x = 0; x < kSize * 4; ++x) acc[y * kSize * 4 + x] += data[y * stride + x];
    }
  }
  Canvas out(kSize, kSize);
  cairo_surface_flush(out.Surface());
  uint8_t* data = cairo_image_surface_get_data(out.Surface());
  int stride = cairo_image_surface_get_stride(out.Surface());
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize * 4; ++x) {
      data[y * stride + x] = static_cast<uint8_t>(acc[y * kSize * 4 + x] / kSamples + 0.5f);
    }
  }
  cairo_surface_mark_dirty(out.Surface());
  return out;
}

Canvas Thumb(const DiceDesign& d, const Textures& t) {
  Canvas c(160, 160);
  // These angles show the 1 largest, with the 3 above it and the 5 to its left.
  Cube(c.Cr(), d, t, 80, 76, 44, -0.55, 0.62, 0.0, true);
  return c;
}

}  // namespace

// Builds the textures again on each call, which costs noise drawing for Wood, Marble and Onyx. The
// scale is half the cube's edge length.
void DrawDieCube(cairo_t* cr, int design, double cx, double cy, double scale, double ax, double ay,
                 double az) {
  DiceDesign d = Design(design);
  Textures t = MakeTextures(d, design);
  Cube(cr, d, t, cx, cy, scale, ax, ay, az, true);
}

void AddDice(std::vector<Job>& jobs) {
  for (int m = 1; m <= 10; ++m) {
    std::string base = "Dices/diceModel" + std::to_string(m);
    Job roll{"Dice rolling", {}, false, nullptr};
    Job result{"Dice results", {}, false, nullptr};
    for (int k = 1; k <= 11; ++k) roll.outputs.push_back(base + "/dice/" + std::to_string(k));
    for (int k = 1; k <= 6; ++k)
      result.outputs.push_back(base + "/diceResult/" + std::to_string(k));
    result.outputs.push_back("BallThumbs/" + std::to_string(m));
    // The job keeps its own m and base and makes its own textures, so jobs on different threads
    // share no canvas. Files count from 1, frames from 0.
    roll.run = [m, base](const Output& out) {
      DiceDesign d = Design(m);
      Textures t = MakeTextures(d, m);
      for (int k = 1; k <= 11; ++k) {
        out.Png(base + "/dice/" + std::to_string(k), RollingFrame(d, t, k - 1));
      }
    };
    result.run = [m, base](const Output& out) {
      DiceDesign d = Design(m);
      Textures t = MakeTextures(d, m);
      for (int k = 1; k <= 6; ++k) {
        out.Png(base + "/diceResult/" + std::to_string(k), ResultFace(d, t, k));
      }
      out.Png("BallThumbs/" + std::to_string(m), Thumb(d, t));
    };
    jobs.push_back(std::move(roll));
    jobs.push_back(std::move(result));
  }
}

}  // namespace assetgen
