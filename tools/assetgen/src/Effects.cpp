// Animated effects: lightning, camera flash, fireworks, the dice glow, selector and sparkle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Each effect is drawn on its own transparent canvas as vector paths, gradients and glows, and
// AddEffects at the end wraps them in jobs that write one PNG per picture. The animated ones,
// Lightning and Fireworks, are pure functions of a frame number counted from 1, so no state passes
// from frame to frame. Randomness comes from generators seeded with constants, which keeps a shape
// the same in each frame and each run. Layers go on back to front, and since cairo's fill and
// stroke consume the path, shapes needed more than once are lambdas that rebuild it.
struct Polyline {
  std::vector<Pt> pts;
  double width;
};

// Lightning calls this for each frame, and the constant seed is what makes all nine frames show
// the same bolt. The trunk must stay first in the result, because Lightning treats index 0 as the
// trunk and the rest as branches.
std::vector<Polyline> BoltShape() {
  Rng rng(2024);
  std::vector<Polyline> lines;
  Polyline trunk{{{128, 6}}, 1.0};
  double x = 128;
  for (int i = 1; i <= 10; ++i) {
    // The clamp stops the random walk from drifting to the canvas edges. Ten steps of 24.4 bring
    // the trunk from y = 6 down to y = 250.
    x = std::clamp(x + rng.Uniform(-34, 34), 70.0, 186.0);
    trunk.pts.push_back({x, 6 + i * 24.4});
  }
  lines.push_back(trunk);
  for (int from : {3, 5, 7}) {
    Polyline branch{{trunk.pts[from]}, 0.55};
    Pt p = trunk.pts[from];
    // Only 5 % 4 gives 1, so the branch at point 5 goes left and those at points 3 and 7 go right.
    double dir = (from % 4 == 1) ? -1 : 1;
    for (int i = 0; i < 4; ++i) {
      // Values in braces are evaluated left to right, so x takes its random number before y.
      // Changing the order or number of draws changes the rest of the bolt.
      p = {p.x + dir * rng.Uniform(10, 24), p.y + rng.Uniform(14, 24)};
      branch.pts.push_back(p);
    }
    lines.push_back(branch);
  }
  return lines;
}

// The part of the line that lies within `length` of its start.
std::vector<Pt> Cut(const std::vector<Pt>& pts, double length) {
  std::vector<Pt> out = {pts[0]};
  for (size_t i = 1; i < pts.size() && length > 0; ++i) {
    double d = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // The last segment is shortened by interpolation: with 12 left and a segment of 30, t is 0.4,
    // and length then falls to -18, which ends the loop. The list must hold at least one point,
    // and that first point is returned even for a length of 0.
    double t = std::min(1.0, length / d);
    out.push_back({pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t,
                   pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t});
    length -= d;
  }
  return out;
}

// This only lays down the path; the caller sets width and colour and strokes it.
void StrokeLine(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
}

// Frame 1 is the full bolt; later frames show less of it, fading towards frame 9.
Canvas Lightning(int frame) {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  double strength = (10 - frame) / 9.0;
  // The factor 1.25 holds the full reach for frames 1 and 2, then reach shrinks to about 253 in
  // frame 3 and 36 in frame 9.
  double reach = 260 * std::min(1.0, strength * 1.25);
  std::vector<Polyline> lines = BoltShape();
  std::vector<Polyline> shown;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The offset is the height from the trunk's top to the fork, 73.2, 122 and 170.8 for the three
    // branches. With the margin of 12, the lowest branch is last seen in frame 4, the middle one
    // in frame 6 and the highest in frame 7.
    double offset = i == 0 ? 0 : (lines[i].pts[0].y - 6);
    // A branch appears once the trunk has passed its fork by a little.
    if (reach <= offset + 12) continue;
    shown.push_back({Cut(lines[i].pts, i == 0 ? reach : (reach - offset) * 0.7), lines[i].width});
  }
  auto glowShape = [&](cairo_t* k) {
    for (const Polyline& l : shown) {
      StrokeLine(k, l.pts);
      cairo_set_line_width(k, 14 * l.width);
      cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
      cairo_stroke_preserve(k);
      cairo_new_path(k);
      for (const Polyline& m : shown) {
        StrokeLine(k, m.pts);
      }
      cairo_new_path(k);
    }
    for (const Polyline& l : shown) {
      for (size_t i = 0; i + 1 < l.pts.size(); ++i) {
        Pt a = l.pts[i], b = l.pts[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        // (nx, ny) is perpendicular to the segment and 7 * width long, so each segment becomes a
        // box 14 * width across, and the circle at its end rounds the joint. The division needs d
        // above 0, which holds because each point lies lower than the one before.
        double nx = -dy / d * 7 * l.width, ny = dx / d * 7 * l.width;
        PolygonPath(k, {{a.x + nx, a.y + ny},
                        {b.x + nx, b.y + ny},
                        {b.x - nx, b.y - ny},
                        {a.x - nx, a.y - ny}});
        Circle(k, b.x, b.y, 7 * l.width);
      }
    }
  };
  // The wide, faint glow goes down first and the tight, brighter one over it; both must come
  // before the strokes or they would veil the bolt.
  Glow(cr, glowShape, 16, {0.45, 0.65, 1.0, 0.75 * strength});
  Glow(cr, glowShape, 5, {0.7, 0.85, 1.0, 0.8 * strength});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A deep blue rim keeps the bolt readable on light boards too.
  for (const Polyline& l : shown) {
    StrokeLine(cr, l.pts);
    cairo_set_line_width(cr, 13 * l.width);
    // The square root lets the bolt fade more slowly than its glow: in frame 9 strength is 0.11
    // but its root is 0.33. The three strokes narrow from 13 to 9 to 4.5, so each leaves a rim of
    // the one below.
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.95, 0.85 * std::sqrt(strength));
    cairo_stroke(cr);
    StrokeLine(cr, l.pts);
    cairo_set_line_width(cr, 9 * l.width);
    cairo_set_source_rgba(cr, 0.75, 0.88, 1, std::sqrt(strength));
    cairo_stroke(cr);
    StrokeLine(cr, l.pts);
    cairo_set_line_width(cr, 4.5 * l.width);
    cairo_set_source_rgba(cr, 1, 1, 1, std::sqrt(strength));
    cairo_stroke(cr);
  }
  // A burst of light at the bolt's origin, shrinking from radius 36 in frame 1 to about 9 in frame
  // 9.
  Circle(cr, 128, 8, 30 * strength + 6);
  SourceRadial(cr, 128, 8, 30 * strength + 6,
               {{0, {1, 1, 1, 0.9 * strength}}, {1, {0.6, 0.8, 1, 0}}});
  cairo_fill(cr);
  return c;
}

// The round gradient reaches zero alpha at radius 128, exactly the canvas edge, so the picture
// shows no border when it is scaled up.
Canvas CameraFlash() {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  Circle(cr, 128, 128, 128);
  SourceRadial(cr, 128, 128, 128,
               {{0, {1, 1, 1, 1}},
                {0.18, {1, 1, 0.95, 0.95}},
                {0.45, {1, 0.95, 0.8, 0.35}},
                {1, {1, 0.9, 0.7, 0}}});
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    // Each diamond reaches to both sides of the centre, so ray i + 4 lies on ray i with the same
    // length and strengthens it. That gives four directions, alternately 126 and 90 long.
    double a = i * kPi / 4 + kPi / 8, len = i % 2 ? 90 : 126;
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    cairo_rotate(cr, a);
    PolygonPath(cr, {{0, -5}, {len, 0}, {0, 5}, {-len, 0}});
    // The gradient is set while the rotation is in force, so it runs along the ray and fades at
    // both tips.
    SourceLinear(cr, -len, 0, len, 0,
                 {{0, {1, 1, 1, 0}}, {0.5, {1, 1, 1, 0.95}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Circle(cr, 128, 128, 70);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);
  return c;
}

// Times are in frames, counted from 0 for frame 1; a negative start means the burst is already
// open in the first picture. The radius is the size the burst approaches, and an even number of
// sparks lets long and short ones alternate all the way round.
struct Burst {
  double x, y, radius;
  double start;
  Rgb color;
  int sparks;
};

Canvas Fireworks(int frame) {
  Canvas c(512, 512);
  cairo_t* cr = c.Cr();
  const Burst bursts[] = {{190, 200, 170, -0.6, Hex(0xFF3D68), 32},
                          {350, 160, 140, 1.0, Hex(0xFFC400), 28},
                          {310, 330, 150, 2.4, Hex(0x2FA8FF), 30},
                          {150, 340, 120, 3.6, Hex(0x22D66F), 26}};
  const double t = frame - 1;
  for (const Burst& b : bursts) {
    double age = t - b.start;
    // A rocket shows for the 1.5 frames before its burst. The one starting at 3.6 is first seen in
    // frame 4: age is -0.6, k is 0.6, and its tip is at y = 512 - 172 * 0.6 = 408.8.
    if (age < -1.5) continue;
    if (age < 0) {
      // The rocket still climbing to where it bursts.
      double k = (age + 1.5) / 1.5;
      double y = 512 - (512 - b.y) * k;
      cairo_move_to(cr, b.x, y);
      cairo_line_to(cr, b.x, y + 50);
      SourceLinear(cr, 0, y, 0, y + 50, {{0, Lighten(b.color, 0.6)}, {1, Alpha(b.color, 0)}});
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    // Full strength lasts until age 0.675 and reaches zero at 5.175, after which the burst is
    // skipped.
    double fade = std::clamp(1.15 - age / 4.5, 0.0, 1.0);
    if (fade <= 0) continue;
    // Growth is fast at first and then levels off; the 0.4 makes the burst open at a third of its
    // radius instead of as a point.
    double r = b.radius * (1 - std::exp(-age * 0.9 - 0.4));
    // The fall grows with the square of age, as under gravity: 3.5 pixels at age 1, 14 at age 2.
    double drop = age * age * 3.5;
    std::vector<Pt> heads;
    for (int i = 0; i < b.sparks; ++i) {
      double a = i * 2 * kPi / b.sparks + b.start;
      double rr = r * (i % 2 ? 0.82 : 1.0);
      Pt head{b.x + std::cos(a) * rr, b.y + std::sin(a) * rr + drop};
      // The tail has only 0.6 of the drop, so older streaks tilt downwards at the head.
      Pt tail{b.x + std::cos(a) * rr * 0.55, b.y + std::sin(a) * rr * 0.55 + drop * 0.6};
      heads.push_back(head);
      cairo_move_to(cr, tail.x, tail.y);
      cairo_line_to(cr, head.x, head.y);
      SourceLinear(cr, tail.x, tail.y, head.x, head.y,
                   {{0, Alpha(b.color, 0)}, {1, Alpha(b.color, fade)}});
      cairo_set_line_width(cr, 6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    Glow(
        cr,
        [&](cairo_t* k) {
          for (Pt h : heads) Circle(k, h.x, h.y, 5);
          Circle(k, b.x, b.y + drop, r * 0.25 * fade);
        },
        9, Alpha(b.color, fade));
    for (Pt h : heads) {
      Circle(cr, h.x, h.y, 5);
      SetColor(cr, Alpha(Darken(b.color, 0.2), fade));
      cairo_fill(cr);
      Circle(cr, h.x, h.y, 3.2);
      cairo_set_source_rgba(cr, 1, 1, 1, fade);
      cairo_fill(cr);
    }
    // The white flash lasts 1.2 frames, shrinking from radius 48; the strict comparison keeps its
    // radius above zero.
    if (age < 1.2) {
      Circle(cr, b.x, b.y, 40 * (1.2 - age));
      SourceRadial(cr, b.x, b.y, 40 * (1.2 - age), {{0, {1, 1, 1, 0.9}}, {1, Alpha(b.color, 0)}});
      cairo_fill(cr);
    }
  }
  return c;
}

// The centre is transparent so that what lies in the middle stays visible; the ring is brightest
// at 0.66 * 96, about 63 pixels out, and fades to nothing at the edge.
Canvas DiceGlow() {
  Canvas c(192, 192);
  cairo_t* cr = c.Cr();
  Circle(cr, 96, 96, 96);
  SourceRadial(cr, 96, 96, 96,
               {{0, {1, 0.95, 0.6, 0}},
                {0.5, {1, 0.95, 0.6, 0.15}},
                {0.66, {1, 0.97, 0.75, 0.9}},
                {0.76, {1, 0.85, 0.35, 0.55}},
                {1, {1, 0.8, 0.2, 0}}});
  cairo_fill(cr);
  return c;
}

Canvas Selector() {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  auto ring = [](cairo_t* k) {
    Circle(k, 64, 64, 52);
    cairo_new_sub_path(k);
    // The inner circle runs backwards, so under cairo's default winding rule it cuts a hole and
    // leaves a band from radius 44 to 52.
    cairo_arc_negative(k, 64, 64, 44, 2 * kPi, 0);
    cairo_close_path(k);
  };
  Glow(cr, ring, 5, {1, 0.9, 0.4, 0.8});
  ring(cr);
  SourceLinear(cr, 0, 12, 0, 116, {{0, Hex(0xFFF8D0)}, {0.5, Hex(0xFFD54F)}, {1, Hex(0xF9A825)}});
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    double a = kPi / 4 + i * kPi / 2;
    cairo_save(cr);
    cairo_translate(cr, 64 + std::cos(a) * 56, 64 + std::sin(a) * 56);
    cairo_rotate(cr, a);
    // The sharp corner at x = -8 points to the centre after the rotation. Nothing is filled in the
    // loop: cairo_restore undoes the transform but keeps the path, so the fill after the loop
    // paints the arrowheads in plain coordinates.
    RoundPolygonPath(cr, {{-8, 0}, {6, -8}, {6, 8}}, 2);
    cairo_restore(cr);
  }
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  Bevel(cr, ring, 2, 12, 12, 116, 116, 0.5);
  return c;
}

// A soft halo of 1.2 times the radius lies under a thin four-pointed star, whose inner radius is
// only 0.16 of the outer one. Callers must leave room for the halo.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb color) {
  Circle(cr, x, y, r * 1.2);
  SourceRadial(cr, x, y, r * 1.2, {{0, Alpha(color, 0.6)}, {1, Alpha(color, 0)}});
  cairo_fill(cr);
  StarPath(cr, x, y, r, r * 0.16, 4, 0);
  SourceRadial(cr, x, y, r, {{0, Hex(0xFFFFFF)}, {0.5, Lighten(color, 0.5)}, {1, color}});
  cairo_fill(cr);
}

Canvas PinEffect() {
  Canvas c(192, 192);
  cairo_t* cr = c.Cr();
  Circle(cr, 96, 96, 90);
  SourceRadial(cr, 96, 96, 90,
               {{0, {1, 1, 0.8, 0.5}}, {0.5, {1, 0.9, 0.5, 0.15}}, {1, {1, 0.85, 0.4, 0}}});
  cairo_fill(cr);
  Circle(cr, 96, 96, 62);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.6);
  cairo_stroke(cr);
  Sparkle(cr, 96, 96, 40, Hex(0xFFD54F));
  Rng rng(8);
  for (int i = 0; i < 8; ++i) {
    // Even sparkles sit on the ring of radius 62 and odd ones 14 further out. The farthest halo
    // ends at 76 + 16 * 1.2 = 95.2, just inside the half-width of 96, so larger values here would
    // be clipped.
    double a = i * kPi / 4 + 0.3, d = 62 + (i % 2) * 14;
    Sparkle(cr, 96 + std::cos(a) * d, 96 + std::sin(a) * d, rng.Uniform(9, 16),
            i % 3 ? Hex(0xFFE57F) : Hex(0x80D8FF));
  }
  return c;
}

// The menu's little die with empty eyes; the pupils are pictures of their own, so that they can
// follow the device's tilt.
Canvas Mascot() {
  Canvas c(240, 240);
  cairo_t* cr = c.Cr();
  // One lambda gives the shadow, fill, inner shadow and gloss the same outline; change the body's
  // size here and the gradient and gloss numbers below must follow.
  auto body = [](cairo_t* k) { RoundedRect(k, 24, 24, 192, 192, 44); };
  SoftShadow(cr, body, 8, 0, 8, {0, 0, 0, 0.35});
  body(cr);
  SourceLinear(cr, 0, 24, 0, 216, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDCE3EE)}});
  cairo_fill(cr);
  InnerShadow(cr, body, 6, 0, -4, {0.25, 0.32, 0.45, 0.35});
  Gloss(cr, body, 24, 24, 192, 80, 0.45);
  for (double x : {82.0, 158.0}) {
    auto socket = [x](cairo_t* k) { Ellipse(k, x, 100, 30, 36); };
    socket(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    InnerShadow(cr, socket, 4, 0, 3, {0.2, 0.25, 0.4, 0.4});
    // The fill above used up the path, so the socket is laid down again for its outline, which
    // goes last to cover the edge of the inner shadow.
    socket(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Hex(0x2B3A67));
    cairo_stroke(cr);
  }
  // Cheeks and a smile.
  for (double x : {56.0, 184.0}) {
    Ellipse(cr, x, 150, 16, 10);
    SetColor(cr, Hex(0xFF8A80, 0.55));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // With y pointing down, the arc from 45 to 135 degrees is the bottom of the circle, which makes
  // a smile with its lowest point at y = 174.
  cairo_arc(cr, 120, 140, 34, 0.25 * kPi, 0.75 * kPi);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Hex(0x2B3A67));
  cairo_stroke(cr);
  // Two pips on the forehead: it is a die after all.
  for (double x : {100.0, 140.0}) {
    Circle(cr, x, 50, 7);
    SetColor(cr, Hex(0xE53935));
    cairo_fill(cr);
  }
  return c;
}

Canvas Pupil() {
  Canvas c(96, 96);
  cairo_t* cr = c.Cr();
  Circle(cr, 48, 48, 44);
  // The gradient starts from a small circle up and to the left of the pupil's centre, so the light
  // seems to come from the same side as the white highlight.
  SourceRadial(cr, 36, 36, 4, 48, 48, 44,
               {{0, Hex(0x3D5AFE)}, {0.6, Hex(0x1A237E)}, {1, Hex(0x0D1240)}});
  cairo_fill(cr);
  Circle(cr, 32, 30, 12);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  return c;
}

}  // namespace

// Each job's outputs must name exactly the files its run function writes, since the list is what
// other code checks and counts without drawing anything. The frame counts 9 and 8 therefore appear
// in both loops, and Lightning's fade is also worked out for nine frames: a tenth would have
// strength 0.
void AddEffects(std::vector<Job>& jobs) {
  Job lightning{"Lightning", {}, false, nullptr};
  for (int k = 1; k <= 9; ++k)
    lightning.outputs.push_back("Sprites/Lightning/" + std::to_string(k));
  lightning.run = [](const Output& out) {
    for (int k = 1; k <= 9; ++k) out.Png("Sprites/Lightning/" + std::to_string(k), Lightning(k));
  };
  jobs.push_back(std::move(lightning));
  Job fireworks{"Fireworks", {}, false, nullptr};
  for (int k = 1; k <= 8; ++k)
    fireworks.outputs.push_back("Sprites/Fireworks/" + std::to_string(k));
  fireworks.run = [](const Output& out) {
    for (int k = 1; k <= 8; ++k) out.Png("Sprites/Fireworks/" + std::to_string(k), Fireworks(k));
  };
  jobs.push_back(std::move(fireworks));
  Job misc{"Effects",
           {"Sprites/flash", "Sprites/diceGlow", "Sprites/selector", "Sprites/pinEffect",
            "Sprites/mascot", "Sprites/pupil"},
           false,
           nullptr};
  misc.run = [](const Output& out) {
    out.Png("Sprites/flash", CameraFlash());
    out.Png("Sprites/diceGlow", DiceGlow());
    out.Png("Sprites/selector", Selector());
    out.Png("Sprites/pinEffect", PinEffect());
    out.Png("Sprites/mascot", Mascot());
    out.Png("Sprites/pupil", Pupil());
  };
  jobs.push_back(std::move(misc));
}

}  // namespace assetgen
