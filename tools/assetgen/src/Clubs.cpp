// The eighteen backgrounds behind the board, and their shop thumbnails.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Every scene is drawn on a 960 x 1600 design canvas; DrawClub scales it.
constexpr double W = 960, H = 1600;

// Darkens what is already drawn, so it has to come after the layers it should affect; Felt draws
// its stitching afterwards to keep it bright. Inside radius 400 around (480, 720) nothing changes,
// and from there to radius 1200 the black rises to strength. The bottom corners lie about 1002
// away, which gives (1002 - 400) / 800, or some 75 percent of strength.
void Vignette(cairo_t* cr, double strength) {
  cairo_rectangle(cr, 0, 0, W, H);
  SourceRadial(cr, W / 2, H * 0.45, H * 0.25, W / 2, H * 0.45, H * 0.75,
               {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, strength}}});
  cairo_fill(cr);
}

void VerticalGradient(cairo_t* cr, Stops stops) {
  cairo_rectangle(cr, 0, 0, W, H);
  SourceLinear(cr, 0, 0, 0, H, stops);
  cairo_fill(cr);
}

// Gives f design coordinates although the texture has only 480 x 800 pixels, so the noise
// frequencies in the scenes are per design unit: texture x 80 asks f for x 160, where Planks has a
// seam. A change of resolution needs both factors of 2 changed with it.
void Texture(cairo_t* cr, const std::function<Rgb(double x, double y)>& f) {
  // Half resolution is plenty for soft material textures.
  Canvas tex = PixelTexture(static_cast<int>(W / 2), static_cast<int>(H / 2),
                            [&](double x, double y) { return f(x * 2, y * 2); });
  PaintTexture(cr, tex, 0, 0, W, H);
}

void Sunburst(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, W, H);
  SourceRadial(cr, W / 2, H * 0.42, 0, W / 2, H * 0.42, H * 0.8,
               {{0, Hex(0x6FD3FF)}, {0.5, Hex(0x1E88E5)}, {1, Hex(0x0B2E83)}});
  cairo_fill(cr);
  // The circle is cut into 24 sectors of 15 degrees and i takes every second one, giving 12 rays.
  // The length of 2000 carries them past the farthest corner, about 1045 from the centre.
  for (int i = 0; i < 24; i += 2) {
    double a0 = i * kPi / 12, a1 = (i + 1) * kPi / 12;
    cairo_move_to(cr, W / 2, H * 0.42);
    cairo_line_to(cr, W / 2 + 2000 * std::cos(a0), H * 0.42 + 2000 * std::sin(a0));
    cairo_line_to(cr, W / 2 + 2000 * std::cos(a1), H * 0.42 + 2000 * std::sin(a1));
    cairo_close_path(cr);
  }
  SourceRadial(cr, W / 2, H * 0.42, 0, W / 2, H * 0.42, H * 0.8,
               {{0, {1, 1, 1, 0.16}}, {1, {1, 1, 1, 0.02}}});
  cairo_fill(cr);
  Vignette(cr, 0.35);
}

void Felt(cairo_t* cr) {
  Texture(cr, [](double x, double y) {
    double n = Fbm(x * 0.02, y * 0.02, 3, 5) * 0.6 + ValueNoise(x * 0.5, y * 0.5, 9) * 0.4;
    return Mix(Hex(0x1B6B3A), Hex(0x2C9150), n);
  });
  Vignette(cr, 0.55);
  RoundedRect(cr, 36, 36, W - 72, H - 72, 40);
  double dash[] = {18, 12};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.35);
  cairo_stroke(cr);
  // The dash belongs to the context, not to the path, so it would break up later strokes as well.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Planks(cairo_t* cr) {
  Texture(cr, [](double x, double y) {
    double plank = std::floor(x / 160.0);
    double warp = Fbm(y * 0.003 + plank * 5, x * 0.02, 4, 21) * 8;
    double ring = 0.5 + 0.5 * std::sin((x * 0.045 + warp) * 2.4);
    Rgb c = Mix(Hex(0xC68A52), Hex(0x8A5228),
                std::pow(ring, 1.8) * 0.7 + Fbm(x * 0.01, y * 0.2, 2, 23) * 0.3);
    c = Mix(c, Darken(c, 0.2), ValueNoise(plank, 1, 3));
    // Boards are 160 wide, six across the canvas. The dark joint straddles each border: x 158
    // leaves a rest of 158 and x 162 a rest of 2, and both are darkened.
    double seam = std::fmod(x, 160.0);
    if (seam < 3 || seam > 157) c = Darken(c, 0.45);
    return c;
  });
  Vignette(cr, 0.45);
}

// Scatters stars between the top and maxY. The seed fixes the sequence, so a scene keeps its sky
// from run to run; adding or reordering a random draw changes the stars that follow.
void Stars(cairo_t* cr, int count, double maxY, uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    double x = rng.Uniform(0, W), y = rng.Uniform(0, maxY), r = rng.Uniform(0.8, 2.6);
    double a = rng.Uniform(0.3, 1.0);
    // The disc has three times the star's radius to leave room for the glow: with r 2 and a 0.5 it
    // reaches 6 units, has alpha 0.2 at 1.8 units and fades to nothing at the rim.
    Circle(cr, x, y, r * 3);
    SourceRadial(cr, x, y, r * 3,
                 {{0, {1, 1, 1, a}}, {0.3, {1, 1, 1, a * 0.4}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
  }
}

// Fills a wavy ridge down to the bottom of the canvas, so a later call covers an earlier one and
// scenes go from far to near. The two sine weights add up to 1, which keeps the crest within base
// plus or minus amp: Night's first ridge stays between 1240 and 1360. Smaller y is higher up.
void Hills(cairo_t* cr, double base, double amp, double freq, double phase, Rgb top, Rgb bottom) {
  cairo_move_to(cr, 0, H);
  for (double x = 0; x <= W + 1; x += 8) {
    double y = base - amp * (0.6 * std::sin(x * freq + phase) +
                             0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
  SourceLinear(cr, 0, base - amp, 0, H, {{0, top}, {1, bottom}});
  cairo_fill(cr);
}

void Night(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0x070B24)}, {0.55, Hex(0x23205E)}, {1, Hex(0x5E2D73)}});
  Stars(cr, 260, H * 0.8, 4);
  // The glow goes under the moon: its gradient starts to fade at radius 90, where the disc drawn
  // next ends. The stars are already there, so the moon and the hills hide those behind them.
  Circle(cr, 700, 300, 200);
  SourceRadial(cr, 700, 300, 90, 700, 300, 200,
               {{0, {1, 0.95, 0.8, 0.25}}, {1, {1, 0.95, 0.8, 0}}});
  cairo_fill(cr);
  Circle(cr, 700, 300, 90);
  SourceRadial(cr, 670, 270, 10, 700, 300, 90, {{0, Hex(0xFFFBEA)}, {1, Hex(0xE8DDB5)}});
  cairo_fill(cr);
  for (Pt c : std::vector<Pt>{{670, 280}, {730, 330}, {700, 250}}) {
    Circle(cr, c.x, c.y, 14);
    cairo_set_source_rgba(cr, 0.6, 0.55, 0.4, 0.25);
    cairo_fill(cr);
  }
  Hills(cr, 1300, 60, 0.006, 1, Hex(0x2C1E55), Hex(0x1A1238));
  Hills(cr, 1430, 50, 0.009, 3, Hex(0x160F30), Hex(0x0B0820));
}

void Sunset(cairo_t* cr) {
  VerticalGradient(
      cr, {{0, Hex(0x3A1C71)}, {0.35, Hex(0xD76D77)}, {0.62, Hex(0xFFAF7B)}, {1, Hex(0xFFD9A0)}});
  Circle(cr, W / 2, 980, 260);
  SourceRadial(cr, W / 2, 980, 120, W / 2, 980, 260,
               {{0, {1, 0.95, 0.7, 0.5}}, {1, {1, 0.9, 0.6, 0}}});
  cairo_fill(cr);
  Circle(cr, W / 2, 980, 130);
  SourceLinear(cr, 0, 850, 0, 1110, {{0, Hex(0xFFF3B0)}, {1, Hex(0xFF9A5A)}});
  cairo_fill(cr);
  Hills(cr, 1060, 70, 0.007, 0.5, Hex(0xB0507A), Hex(0x8A3E6E));
  Hills(cr, 1200, 80, 0.005, 2.2, Hex(0x6E2C63), Hex(0x4E2050));
  Hills(cr, 1360, 60, 0.008, 4, Hex(0x3A1845), Hex(0x240F30));
}

void Ocean(cairo_t* cr) {
  VerticalGradient(
      cr, {{0, Hex(0x9BE3FF)}, {0.3, Hex(0xD9F5FF)}, {0.31, Hex(0x4FC3F7)}, {1, Hex(0x01579B)}});
  // Each wave fills from its crest line to the bottom, so the translucent layers pile up towards
  // the viewer. The factor i / 13.0 runs from 0 to 1 over the 14 waves; at 1 the white crest has
  // alpha 0.
  for (int i = 0; i < 14; ++i) {
    double y0 = 520 + i * 80;
    cairo_move_to(cr, 0, H);
    for (double x = 0; x <= W + 1; x += 8)
      cairo_line_to(cr, x, y0 + 14 * std::sin(x * 0.012 + i * 1.3));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    double t = i / 13.0;
    SetColor(cr, Alpha(Mix(Hex(0x4FC3F7), Hex(0x01477F), t), 0.55));
    cairo_fill(cr);
    cairo_move_to(cr, 0, y0);
    for (double x = 0; x <= W + 1; x += 8)
      cairo_line_to(cr, x, y0 + 14 * std::sin(x * 0.012 + i * 1.3));
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25 * (1 - t));
    cairo_stroke(cr);
  }
  Circle(cr, 180, 200, 80);
  SourceRadial(cr, 180, 200, 80,
               {{0, {1, 1, 0.85, 1}}, {0.6, {1, 0.95, 0.6, 0.9}}, {1, {1, 0.9, 0.5, 0}}});
  cairo_fill(cr);
}

void LowPoly(cairo_t* cr) {
  Rng rng(11);
  const int cols = 8, rows = 13;
  std::vector<Pt> v((cols + 1) * (rows + 1));
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= cols; ++c) {
      // Points move by up to 40 on a grid about 120 wide and 123 high, so neighbours cannot swap
      // places. Border points stay on their border, otherwise the mesh would pull away from the
      // canvas edge.
      double jx = (c == 0 || c == cols) ? 0 : rng.Uniform(-40, 40);
      double jy = (r == 0 || r == rows) ? 0 : rng.Uniform(-40, 40);
      v[r * (cols + 1) + c] = {c * W / cols + jx, r * H / rows + jy};
    }
  }
  auto colour = [&](Pt p) {
    double t = (p.y / H) * 0.7 + (p.x / W) * 0.3;
    Rgb c = Mix(Hex(0x20C5B5), Hex(0x5B3BAE), t);
    return Lighten(c, rng.Uniform(0, 0.12));
  };
  // Neighbouring triangles each cover their shared edge only in part; an opaque ground under
  // them keeps those seams from letting the screen through.
  cairo_rectangle(cr, 0, 0, W, H);
  SourceLinear(cr, 0, 0, W * 0.3, H * 0.7, {{0, Hex(0x20C5B5)}, {1, Hex(0x5B3BAE)}});
  cairo_fill(cr);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Pt a = v[r * (cols + 1) + c], b = v[r * (cols + 1) + c + 1];
      Pt d = v[(r + 1) * (cols + 1) + c], e = v[(r + 1) * (cols + 1) + c + 1];
      for (auto tri : {std::vector<Pt>{a, b, e}, std::vector<Pt>{a, e, d}}) {
        PolygonPath(cr, tri);
        Pt m{(tri[0].x + tri[1].x + tri[2].x) / 3, (tri[0].y + tri[1].y + tri[2].y) / 3};
        SetColor(cr, colour(m));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_stroke(cr);
      }
    }
  }
  Vignette(cr, 0.3);
}

void Polka(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0xFFD6E8)}, {1, Hex(0xF7A8CB)}});
  for (int r = 0; r < 22; ++r) {
    for (int c = 0; c < 9; ++c) {
      double x = c * 120 + (r % 2) * 60, y = r * 76;
      Circle(cr, x, y + 3, 22);
      cairo_set_source_rgba(cr, 0.6, 0.2, 0.4, 0.12);
      cairo_fill(cr);
      Circle(cr, x, y, 22);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
      cairo_fill(cr);
    }
  }
  Vignette(cr, 0.15);
}

void CandyStripes(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0xB8F2DF)}, {1, Hex(0x7FD9C0)}});
  // A stripe leans 960 to the right on its way down, so the loop has to begin far left of the
  // canvas: the one at x -880 starts outside and meets the bottom edge at 80.
  for (int i = -20; i < 20; ++i) {
    double x = i * 110;
    PolygonPath(cr, {{x, 0}, {x + 55, 0}, {x + 55 + H * 0.6, H}, {x + H * 0.6, H}});
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  Vignette(cr, 0.2);
}

void Honeycomb(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0xFFC94A)}, {1, Hex(0xE08A00)}});
  // Hexagons with a corner at the top are sqrt(3) * r wide, about 110.9, and their rows sit 1.5 *
  // r = 96 apart. Drawing them with radius r - 6 leaves a gap of about 10 between the cells.
  const double r = 64, hx = r * std::sqrt(3.0);
  for (int row = -1; row < 20; ++row) {
    for (int col = -1; col < 9; ++col) {
      // For row -1 the remainder is -1, which also counts as true, so the row above the canvas is
      // shifted like the other odd ones.
      double cx = col * hx + (row % 2 ? hx / 2 : 0), cy = row * r * 1.5;
      std::vector<Pt> pts;
      for (int i = 0; i < 6; ++i) {
        double a = kPi / 6 + i * kPi / 3;
        pts.push_back({cx + (r - 6) * std::cos(a), cy + (r - 6) * std::sin(a)});
      }
      RoundPolygonPath(cr, pts, 10);
      SourceLinear(cr, cx, cy - r, cx, cy + r,
                   {{0, {1, 0.95, 0.6, 0.45}}, {1, {0.9, 0.5, 0, 0.25}}});
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 3);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
      cairo_stroke(cr);
    }
  }
  Vignette(cr, 0.35);
}

void Bokeh(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0x1A0B3D)}, {0.6, Hex(0x3E1A6E)}, {1, Hex(0x7A2A8A)}});
  Rng rng(33);
  for (int i = 0; i < 70; ++i) {
    double x = rng.Uniform(0, W), y = rng.Uniform(0, H), r = rng.Uniform(20, 110);
    Rgb c = Hsv(rng.Uniform(260, 340), 0.6, 1.0, rng.Uniform(0.08, 0.3));
    Circle(cr, x, y, r);
    SourceRadial(cr, x, y, r, {{0, c}, {0.85, Alpha(c, c.a * 0.8)}, {1, Alpha(c, 0)}});
    cairo_fill(cr);
  }
}

void Gingham(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_set_source_rgb(cr, 1, 0.98, 0.96);
  cairo_fill(cr);
  for (int i = 0; i < 30; i += 2) {
    cairo_rectangle(cr, i * 64, 0, 64, H);
    cairo_rectangle(cr, 0, i * 64, W, 64);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Bands are filled one by one so that the translucent red builds up where a row crosses a
  // column.
  for (int i = 0; i < 30; i += 2) {
    cairo_rectangle(cr, i * 64, 0, 64, H);
    cairo_set_source_rgba(cr, 0.85, 0.15, 0.2, 0.45);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, i * 64, W, 64);
    cairo_set_source_rgba(cr, 0.85, 0.15, 0.2, 0.45);
    cairo_fill(cr);
  }
  Vignette(cr, 0.3);
}

void MarbleScene(cairo_t* cr) {
  Texture(cr, [](double x, double y) {
    double v = Fbm(x * 0.0022, y * 0.0022, 6, 41);
    double vein = std::abs(std::sin((x * 0.0016 + y * 0.0034 + v * 3.2) * kPi * 2));
    double thin = std::abs(
        std::sin((x * 0.004 - y * 0.0012 + Fbm(x * 0.004, y * 0.004, 4, 47) * 2.5) * kPi * 2));
    // The small powers push values towards 1, so only a narrow strip around a sine's zero stays
    // dark: 0.01 becomes about 0.58 for the main veins. The thin veins have a floor of 0.55 and so
    // remain fainter.
    double k = std::min(std::pow(vein, 0.12), 0.55 + 0.45 * std::pow(thin, 0.1));
    Rgb c = Mix(Hex(0x6E7688), Hex(0xF6F6F8), k);
    return Mix(c, Hex(0xE8D9C0), Fbm(x * 0.002, y * 0.002, 2, 43) * 0.3);
  });
  Vignette(cr, 0.25);
}

void Mountains(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0x7EC8F0)}, {0.45, Hex(0xFFE3C2)}, {1, Hex(0xFFC8A0)}});
  Circle(cr, 300, 640, 90);
  SourceRadial(cr, 300, 640, 90, {{0, Hex(0xFFFDF0)}, {0.7, Hex(0xFFF0C0)}, {1, {1, 0.9, 0.7, 0}}});
  cairo_fill(cr);
  struct Range {
    double base, amp;
    uint32_t top, bottom;
  };
  const Range ranges[] = {{820, 220, 0xA9B8E0, 0xC7CDE8},
                          {980, 200, 0x7F8FC8, 0x9AA5D6},
                          {1150, 180, 0x55609E, 0x6B75B0},
                          {1330, 150, 0x343C74, 0x262C5A}};
  int k = 0;
  for (const Range& r : ranges) {
    cairo_move_to(cr, 0, H);
    Rng rng(50 + k++);
    double y = r.base;
    for (double x = 0; x <= W + 40; x += 40) {
      // The absolute value turns the sine's lower halves upwards, which leaves sharp notches
      // between the peaks, and the random offset roughens the line at each step of 40.
      y = r.base - r.amp * std::abs(std::sin(x * 0.004 + k * 1.7)) + rng.Uniform(-25, 25);
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    SourceLinear(cr, 0, r.base - r.amp, 0, H, {{0, Hex(r.top)}, {1, Hex(r.bottom)}});
    cairo_fill(cr);
  }
}

void Confetti(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0xFFFDF5)}, {1, Hex(0xFFF0D6)}});
  Rng rng(60);
  const uint32_t colours[] = {0x2F80ED, 0xE53935, 0x2EB350, 0xF8C21C, 0xAB47BC, 0xFF7043};
  for (int i = 0; i < 220; ++i) {
    double x = rng.Uniform(0, W), y = rng.Uniform(0, H);
    Rgb c = Hex(colours[rng.Int(0, 5)], 0.85);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.Uniform(0, kPi));
    if (rng.Int(0, 2) == 0) {
      Circle(cr, 0, 0, rng.Uniform(5, 10));
    } else {
      RoundedRect(cr, -12, -5, 24, 10, 3);
    }
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Vignette(cr, 0.12);
}

void Cloud(cairo_t* cr, double x, double y, double s) {
  // Takes the context as a parameter so that the shadow and the cloud share one outline. The outer
  // circles and the box all end at y + 60 * s, which gives a flat underside.
  auto shape = [=](cairo_t* k) {
    Circle(k, x, y, 60 * s);
    Circle(k, x + 70 * s, y - 30 * s, 75 * s);
    Circle(k, x + 150 * s, y, 60 * s);
    RoundedRect(k, x - 10 * s, y - 10 * s, 170 * s, 70 * s, 35 * s);
  };
  SoftShadow(cr, shape, 12 * s, 0, 14 * s, {0.2, 0.4, 0.7, 0.25});
  shape(cr);
  SourceLinear(cr, 0, y - 100 * s, 0, y + 60 * s, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDCEBFA)}});
  cairo_fill(cr);
}

void Clouds(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0x4AA8F0)}, {1, Hex(0xBFE6FF)}});
  Cloud(cr, 80, 260, 1.2);
  Cloud(cr, 560, 520, 0.9);
  Cloud(cr, 140, 900, 1.0);
  Cloud(cr, 620, 1180, 1.3);
  Cloud(cr, 60, 1450, 0.8);
}

void Quatrefoil(cairo_t* cr) {
  VerticalGradient(cr, {{0, Hex(0x1FA5A0)}, {1, Hex(0x0E6B72)}});
  const double s = 120;
  cairo_set_line_width(cr, 6);
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 9; ++c) {
      double cx = c * s, cy = r * s;
      cairo_new_sub_path(cr);
      for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        // Each half circle ends where the next begins: the first, around (30, 0) from the cell's
        // centre, ends at (30, 30), where the second starts. The figure reaches 60 in each
        // direction, so neighbours 120 apart touch.
        cairo_arc(cr, cx + std::cos(a) * s * 0.25, cy + std::sin(a) * s * 0.25, s * 0.25,
                  a - kPi / 2, a + kPi / 2);
      }
      cairo_close_path(cr);
    }
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  cairo_stroke(cr);
  Vignette(cr, 0.3);
}

void Space(cairo_t* cr) {
  Texture(cr, [](double x, double y) {
    double n = Fbm(x * 0.003, y * 0.003, 5, 71);
    double m = Fbm(x * 0.004 + 5, y * 0.004, 4, 73);
    Rgb c = Mix(Hex(0x05061A), Hex(0x3B1C6E), std::pow(n, 2.2) * 1.6);
    c = Mix(c, Hex(0xD6408F), std::max(0.0, m - 0.55) * 1.8);
    return Mix(c, Hex(0x2EC4E8), std::max(0.0, n - 0.62) * 1.5);
  });
  Stars(cr, 320, H, 8);
  double px = 690, py = 1200, pr = 150;
  // The whole ring goes first, the planet over it, and the front half once more at the end; this
  // order makes the ring pass behind and before the planet.
  Ellipse(cr, px, py, pr * 1.9, pr * 0.45);
  cairo_set_line_width(cr, 14);
  cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.55);
  cairo_stroke(cr);
  Circle(cr, px, py, pr);
  SourceRadial(cr, px - 50, py - 60, 10, px, py, pr,
               {{0, Hex(0xFFD29A)}, {0.6, Hex(0xE0763C)}, {1, Hex(0x5A1E2E)}});
  cairo_fill(cr);
  cairo_save(cr);
  Circle(cr, px, py, pr);
  cairo_clip(cr);
  for (int i = -2; i <= 2; ++i) {
    Ellipse(cr, px, py + i * 42, pr * 1.2, 10);
    cairo_set_source_rgba(cr, 0.5, 0.15, 0.1, 0.18);
    cairo_fill(cr);
  }
  // Ends the clip to the planet, which would cut off the ring drawn next.
  cairo_restore(cr);
  // The front half of the ring passes over the planet.
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_scale(cr, pr * 1.9, pr * 0.45);
  cairo_arc(cr, 0, 0, 1, 0, kPi);
  cairo_restore(cr);
  // cairo keeps the path across the restore but not the scale, so the half ellipse is stroked with
  // an even width of 14. Stroked under the scale, the line would be stretched.
  cairo_set_line_width(cr, 14);
  cairo_set_source_rgba(cr, 1, 0.88, 0.65, 0.75);
  cairo_stroke(cr);
  Circle(cr, 220, 360, 46);
  SourceRadial(cr, 205, 345, 4, 220, 360, 46, {{0, Hex(0xB6F0FF)}, {1, Hex(0x2A5FA8)}});
  cairo_fill(cr);
}

void Scene(cairo_t* cr, int design) {
  switch (design) {
    case 1:
      Sunburst(cr);
      break;
    case 2:
      Felt(cr);
      break;
    case 3:
      Planks(cr);
      break;
    case 4:
      Night(cr);
      break;
    case 5:
      Sunset(cr);
      break;
    case 6:
      Ocean(cr);
      break;
    case 7:
      LowPoly(cr);
      break;
    case 8:
      Polka(cr);
      break;
    case 9:
      CandyStripes(cr);
      break;
    case 10:
      Honeycomb(cr);
      break;
    case 11:
      Bokeh(cr);
      break;
    case 12:
      Gingham(cr);
      break;
    case 13:
      MarbleScene(cr);
      break;
    case 14:
      Mountains(cr);
      break;
    case 15:
      Confetti(cr);
      break;
    case 16:
      Clouds(cr);
      break;
    case 17:
      Quatrefoil(cr);
      break;
    // Design 18 lands here, and so does a number outside 1 to 18.
    default:
      Space(cr);
      break;
  }
}

}  // namespace

// Clips in the target's own units before scaling, because scenes draw past the canvas, such as the
// rays of Sunburst. The two axes scale separately, so a target with other proportions than 960 x
// 1600 distorts the scene. The restore also drops line widths, fill rules and colours that a scene
// left set.
void DrawClub(cairo_t* cr, int design, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_scale(cr, w / W, h / H);
  Scene(cr, design);
  cairo_restore(cr);
}

// The colours of the eighteen background designs as the game applies them (EquipmentManager).
constexpr std::array<std::array<int, 3>, 18> kGameColours = {{
    {34, 119, 17},
    {102, 170, 0},
    {221, 187, 0},
    {187, 119, 0},
    {136, 17, 0},
    {136, 0, 51},
    {68, 0, 136},
    {17, 17, 119},
    {17, 68, 119},
    {17, 119, 102},
    {17, 119, 51},
    {119, 51, 68},
    {255, 221, 187},
    {51, 51, 51},
    {153, 153, 204},
    {51, 34, 85},
    {255, 255, 255},
    {0, 0, 0},
}};

void AddClubs(std::vector<Job>& jobs) {
  for (int n = 1; n <= 18; ++n) {
    std::string id = std::to_string(n);
    Job job{"Clubs", {"Clubs/" + id, "ClubThumbs/" + id}, false, nullptr};
    // The job runs after this loop has moved on, so it keeps its own n and id. The paths written
    // here must match the list above, which the contact sheet uses to find the files.
    job.run = [n, id](const Output& out) {
      Canvas full(960, 1600);
      DrawClub(full.Cr(), n, 960, 1600);
      out.Png("Clubs/" + id, full);
      // The game paints the background design as a plain colour behind the board, so the shop's
      // card shows that colour (the shop lays the board in use over it).
      const auto& rgb = kGameColours[static_cast<std::size_t>(n - 1)];
      Canvas thumb(144, 232);
      cairo_t* cr = thumb.Cr();
      // Each fill, stroke or clip uses up the path, so the card's outline is built anew each time.
      // It leaves 6 pixels at the sides and 8 below for the shadow.
      auto card = [](cairo_t* k) { RoundedRect(k, 6, 4, 132, 220, 14); };
      SoftShadow(cr, card, 3, 0, 3, {0, 0, 0, 0.4});
      card(cr);
      cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
      cairo_fill(cr);
      cairo_save(cr);
      card(cr);
      cairo_clip(cr);
      cairo_rectangle(cr, 6, 4, 132, 60);
      SourceLinear(cr, 0, 4, 0, 64, {{0, {1, 1, 1, 0.16}}, {1, {1, 1, 1, 0}}});
      cairo_fill(cr);
      cairo_restore(cr);
      card(cr);
      cairo_set_line_width(cr, 3);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
      cairo_stroke(cr);
      out.Png("ClubThumbs/" + id, thumb);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace assetgen
