// The pictures of the five lifetime statistics: sixes thrown, pins struck, pins lost, wins and
// losses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// The drawings use a 100-unit grid, so one unit is 1.92 pixels.
constexpr int kStatPixels = 192;

// A four-pointed twinkle.
void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgb color) {
  RoundStarPath(cr, cx, cy, r, r * 0.28, 4, 0);
  SetColor(cr, color);
  cairo_fill(cr);
}

// A spiky burst where two pieces meet.
void Impact(cairo_t* cr, double cx, double cy, double r) {
  // The inner star further down repeats the nine points and the tilt, so its spikes line up with
  // the outer ones. For r = 12 its tips reach 6, just inside the outer valleys at 6.6, so white
  // never crosses the orange edge.
  auto burst = [=](cairo_t* k) { StarPath(k, cx, cy, r, r * 0.55, 9, -kPi / 2 + 0.2); };
  Glow(cr, burst, 3, {1, 0.8, 0.2, 0.6});
  burst(cr);
  SourceRadial(cr, cx, cy, r, {{0, Hex(0xFFFFFF)}, {0.35, Hex(0xFFF176)}, {1, Hex(0xFF9800)}});
  cairo_fill(cr);
  StarPath(cr, cx, cy, r * 0.5, r * 0.3, 9, -kPi / 2 + 0.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
}

// The pawn design, standing on (x, y) with its foot, turned by `angle` about the foot.
void PawnAt(cairo_t* cr, int seat, double x, double y, double size, double angle) {
  // Cairo applies the last transform first: the foot moves to the origin, the turn happens there,
  // then the foot goes to (x, y). For size 54 the foot starts at (27, 45.36). With y pointing
  // down, a positive angle leans the head to the right.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // The pawn's foot sits at (50, 84) of its own 100-unit box.
  cairo_translate(cr, -size * 0.5, -size * 0.84);
  DrawPin(cr, 1, seat, size);
  cairo_restore(cr);
}

void Six(cairo_t* cr) {
  DrawDieCube(cr, 2, 50, 48, 27, 0.42, kPi - 0.45, -0.08);
}

// Later shapes cover earlier ones: the struck pawn of seat 2 is drawn before the striker of seat
// 1, and the burst goes over both.
void Eat(cairo_t* cr) {
  // Speed lines behind the striker, along its flight.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    double y = 36 + i * 10;
    cairo_move_to(cr, 6 + i * 4, y + 6);
    cairo_line_to(cr, 22 + i * 3, y);
    cairo_set_line_width(cr, 3.5);
    cairo_set_source_rgba(cr, 0.3, 0.5, 0.9, 0.8 - i * 0.18);
    cairo_stroke(cr);
  }
  PawnAt(cr, 2, 70, 84, 54, 0.3);
  PawnAt(cr, 1, 30, 80, 54, 0.8);
  Impact(cr, 62, 52, 12);
}

void Eaten(cairo_t* cr) {
  // The second puff sits towards the middle: 24 gives 32, and 80 gives 72. Both circles go into
  // one path and one fill, so the translucent colour does not darken where they overlap.
  for (double x : {24.0, 80.0}) {
    Circle(cr, x, 80, 7);
    Circle(cr, x + (x < 50 ? 8 : -8), 83, 5);
    cairo_set_source_rgba(cr, 0.75, 0.72, 0.66, 0.75);
    cairo_fill(cr);
  }
  // Lying on its side, head to the right.
  PawnAt(cr, 1, 22, 62, 64, kPi / 2 - 0.12);
  cairo_save(cr);
  cairo_translate(cr, 60, 38);
  // The squash makes a 17 by 7.14 ellipse. It is undone before the stroke, because a pen used
  // under the scale would draw the line thinner at top and bottom. The path survives
  // cairo_restore. The three stars below sit close to this ring.
  cairo_scale(cr, 1, 0.42);
  Circle(cr, 0, 0, 17);
  cairo_restore(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 0.75, 0.1, 0.8);
  cairo_stroke(cr);
  const Pt stars[3] = {{44, 39}, {63, 31}, {75, 41}};
  for (const Pt& s : stars) {
    auto star = [s](cairo_t* k) { RoundStarPath(k, s.x, s.y, 6.5, 3, 5); };
    SoftShadow(cr, star, 0.8, 0, 1, {0, 0, 0, 0.3});
    star(cr);
    SourceLinear(cr, 0, s.y - 6, 0, s.y + 6, {{0, Hex(0xFFF59D)}, {1, Hex(0xFFB300)}});
    cairo_fill(cr);
  }
}

void Win(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 8, 10);
  DrawTrophy(cr, 84);
  cairo_restore(cr);
  Sparkle(cr, 14, 18, 9, Hex(0xFFF3B0));
  Sparkle(cr, 88, 30, 7, Hex(0xFFFFFF));
  Sparkle(cr, 84, 8, 4.5, Hex(0xFFE082));
}

// The cup again, in dull pewter and cracked.
void Lose(const Canvas& c) {
  // The cup gets a canvas of its own so that the recolouring below touches nothing else. The
  // translations turn it about (42, 44) of its 84-unit box, and that point lands on (50, 54).
  // Without the tilt its corner would be at (8, 10), as in Win.
  Canvas cup(c.Width(), c.Height());
  cairo_t* k = cup.Cr();
  cairo_scale(k, c.Width() / 100.0, c.Height() / 100.0);
  cairo_translate(k, 50, 54);
  cairo_rotate(k, -0.14);
  cairo_translate(k, -42, -44);
  DrawTrophy(k, 84);
  // Pending drawing has to reach memory before the pixels are read directly, and
  // cairo_surface_mark_dirty afterwards tells cairo that they changed.
  cairo_surface_flush(cup.Surface());
  uint8_t* data = cairo_image_surface_get_data(cup.Surface());
  const int stride = cairo_image_surface_get_stride(cup.Surface());
  const Rgb dark = Hex(0x3A4553), light = Hex(0xD5DCE4);
  for (int y = 0; y < cup.Height(); ++y) {
    // The stride counts bytes and may exceed four times the width, so the row is found on the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < cup.Width(); ++x) {
      uint32_t p = row[x];
      double a = (p >> 24) / 255.0;
      // Empty pixels stay as they are, which also avoids dividing by zero below.
      if (a <= 0) continue;
      // Cairo stores colour multiplied by alpha, so it is divided out first: alpha 128 with red 64
      // gives 0.5. Without this, soft edges would count as dark metal.
      double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a,
             b = (p & 0xFF) / 255.0 / a;
      double lum = std::clamp(0.3 * r + 0.59 * g + 0.11 * b, 0.0, 1.0);
      // The exponent pulls the mid-tones towards the dark end: a brightness of 0.5 becomes 0.41,
      // while 0 and 1 stay put.
      Rgb m = Mix(dark, light, std::pow(lum, 1.3));
      // Multiplies alpha back in and rounds. The clamp keeps a channel within 255, so it cannot
      // spill into its neighbour when the bytes are packed.
      auto byte = [a](double v) {
        return static_cast<uint32_t>(std::clamp(v * a, 0.0, 1.0) * 255.0 + 0.5);
      };
      row[x] = (p & 0xFF000000u) | (byte(m.r) << 16) | (byte(m.g) << 8) | byte(m.b);
    }
  }
  cairo_surface_mark_dirty(cup.Surface());
  cairo_t* cr = c.Cr();
  // Painted before the scale is set, so the cup's pixels land one to one.
  cairo_set_source_surface(cr, cup.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_scale(cr, c.Width() / 100.0, c.Height() / 100.0);
  // The same pivot and tilt as the cup, so the crack's points can be given in the cup's upright
  // layout.
  cairo_translate(cr, 50, 54);
  cairo_rotate(cr, -0.14);
  cairo_translate(cr, -50, -54);
  auto crack = [cr](double dx, double dy) {
    const Pt pts[5] = {{47, 19}, {52, 28}, {46, 36}, {54, 45}, {50, 53}};
    cairo_move_to(cr, pts[0].x + dx, pts[0].y + dy);
    for (const Pt& p : pts) cairo_line_to(cr, p.x + dx, p.y + dy);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  crack(0, 0);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Hex(0x222A35));
  cairo_stroke(cr);
  // A thin pale copy, shifted right and down, reads as light catching the broken edge.
  crack(1.4, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_stroke(cr);
}

}  // namespace

void AddStats(std::vector<Job>& jobs) {
  Job job{"Statistics",
          {"Sprites/Stats/six", "Sprites/Stats/eat", "Sprites/Stats/eaten", "Sprites/Stats/win",
           "Sprites/Stats/lose"},
          false,
          nullptr};
  job.run = [](const Output& out) {
    // `boxed` sets up the 100-unit grid for the drawings that need just a context. Lose takes the
    // Canvas itself, since it reads the size and sets its scale after painting pixels. The names
    // given here must match those declared in the job.
    auto boxed = [&](const char* name, void (*draw)(cairo_t*)) {
      Canvas c(kStatPixels, kStatPixels);
      cairo_scale(c.Cr(), kStatPixels / 100.0, kStatPixels / 100.0);
      draw(c.Cr());
      out.Png(std::string("Sprites/Stats/") + name, c);
    };
    boxed("six", Six);
    boxed("eat", Eat);
    boxed("eaten", Eaten);
    boxed("win", Win);
    Canvas lose(kStatPixels, kStatPixels);
    Lose(lose);
    out.Png("Sprites/Stats/lose", lose);
  };
  jobs.push_back(std::move(job));
}

}  // namespace assetgen
