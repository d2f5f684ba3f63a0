// The twenty pin designs in the four seat colours, and their shop thumbnails.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Corners of a bounding box, x0 and y0 at the upper left, in the coordinates in force when it was
// measured.
struct Box2 {
  double x0, y0, x1, y1;
};

// Builds the path, asks cairo for the box a fill would cover and paints nothing. The box comes
// back in user units, so the scale set by DrawPin does not change it. The context's current path
// is lost, so a caller must build its own path afterwards.
Box2 Extents(cairo_t* cr, const PathFn& path) {
  cairo_new_path(cr);
  path(cr);
  Box2 b{};
  cairo_fill_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
  // Without this the measured outline would stay current and join whatever path is built next.
  cairo_new_path(cr);
  return b;
}

// Light comes from the upper left: bright on the left third, dark at both rims.
void CylinderShade(cairo_t* cr, double x0, double x1, const SeatPalette& p) {
  // Both ends have y = 0, so the shade varies across the shape only. It sets the source and fills
  // nothing; the caller fills. Parts given the same x0 and x1 match where they meet: over 20 to 80
  // the brightest line is at 20 + 0.28 * 60 = 36.8 on each of them.
  SourceLinear(cr, x0, 0, x1, 0,
               {{0, Darken(p.base, 0.35)},
                {0.28, Lighten(p.base, 0.35)},
                {0.5, p.base},
                {1, Darken(p.dark, 0.25)}});
}

// Call this before painting the piece, so that the body covers the middle of the shadow and only
// its edge shows.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
  SoftShadow(cr, [=](cairo_t* k) { Ellipse(k, cx, cy, rx, ry); }, 3, 0, 0, {0, 0, 0, 0.45});
}

// A flat game token with the given outline, extruded downwards by `depth`.
void Token(cairo_t* cr, const PathFn& shape, const SeatPalette& p, double depth = 7) {
  // Measured first, because the face gradient, the bevel and the gloss are all placed from this
  // box. That lets one routine serve outlines of any size.
  Box2 b = Extents(cr, shape);
  // Makes a path function for the outline moved down by dy. The restore undoes the translation but
  // not the path, which cairo keeps outside its saved state. It holds shape by reference, so the
  // result must not outlive this call.
  auto lowered = [&](double dy) {
    return [&shape, dy](cairo_t* k) {
      cairo_save(k);
      cairo_translate(k, 0, dy);
      shape(k);
      cairo_restore(k);
    };
  };
  SoftShadow(cr, lowered(depth + 2), 3.2, 1.5, 0, {0, 0, 0, 0.45});
  // The side wall is a stack of copies one unit apart, painted from the lowest up so that each
  // covers the one below. A depth of 7 gives seven copies, and the mixing weight climbs from 0 at
  // the bottom to 6/7 just under the face.
  for (double d = depth; d > 0; d -= 1) {
    lowered(d)(cr);
    SetColor(cr, Mix(Darken(p.dark, 0.2), p.dark, 1 - d / depth));
    cairo_fill(cr);
  }
  shape(cr);
  double w = b.x1 - b.x0, h = b.y1 - b.y0;
  // The highlight sits up and left of the middle, in proportion to the box. Button's disc measures
  // about 72 by 72 from (14, 10), so its inner centre is near (39.2, 31.6) and the outer radius is
  // 54.
  SourceRadial(cr, b.x0 + w * 0.35, b.y0 + h * 0.3, 0, b.x0 + w * 0.45, b.y0 + h * 0.45,
               std::max(w, h) * 0.75,
               {{0, Lighten(p.base, 0.45)}, {0.55, p.base}, {1, Darken(p.base, 0.2)}});
  cairo_fill(cr);
  // Bevel takes two corners of the box, while the gloss below takes one corner with a width and a
  // height.
  Bevel(cr, shape, 2.6, b.x0, b.y0, b.x1, b.y1, 0.55);
  Gloss(cr, shape, b.x0, b.y0, w, h, 0.45);
  // The fill used up the path, so the outline is built again. It is stroked last, to lie over the
  // bevel and the gloss.
  shape(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Alpha(Darken(p.dark, 0.3), 0.6));
  cairo_stroke(cr);
}

// The gradient's inner circle is shifted up and left while its outer circle is the ball itself,
// which gives the round look. For Pawn's head, with centre (50, 27) and radius 15.5, the bright
// spot is near (44.6, 20.8).
void Sphere(cairo_t* cr, double cx, double cy, double r, const SeatPalette& p) {
  Circle(cr, cx, cy, r);
  SourceRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
               {{0, Lighten(p.base, 0.75)},
                {0.35, Lighten(p.base, 0.15)},
                {0.85, p.base},
                {1, Darken(p.dark, 0.1)}});
  cairo_fill(cr);
  // The white glint fades to nothing at the left and right ends of this ellipse; above and below,
  // the flatter ellipse cuts it off earlier.
  Ellipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.38, r * 0.22);
  SourceRadial(cr, cx - r * 0.3, cy - r * 0.45, r * 0.38,
               {{0, {1, 1, 1, 0.85}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
}

// The alpha applies to the white fill alone, not to the shadow under it. The mark is run more than
// once, so it must build the same path each time.
void WhiteMark(cairo_t* cr, const PathFn& mark, double alpha = 0.95) {
  SoftShadow(cr, mark, 1.2, 0, 1.2, {0, 0, 0, 0.35});
  mark(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

// Three discs in proportion to r: white, a pupil set slightly down and right, and a glint. The
// pupil reaches about 0.78 r from the centre, so it stays inside the white at any size.
void Eye(cairo_t* cr, double x, double y, double r) {
  Circle(cr, x, y, r);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  Circle(cr, x + r * 0.15, y + r * 0.1, r * 0.6);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
  cairo_fill(cr);
  Circle(cr, x - r * 0.1, y - r * 0.2, r * 0.22);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// Painted from back to front: the base's side, its top, the body, the collar and then the head.
// Each part hides the raw edge of the one before, so the order matters.
void Pawn(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 50, 84, 31, 8);
  // The rectangle runs between the centre lines of the base's two ellipses, y = 72 and y = 82, and
  // is as wide as both. The three pieces make one cylinder only while these numbers agree.
  cairo_rectangle(cr, 20, 72, 60, 10);
  CylinderShade(cr, 20, 80, p);
  cairo_fill(cr);
  Ellipse(cr, 50, 82, 30, 9);
  CylinderShade(cr, 20, 80, p);
  cairo_fill(cr);
  Ellipse(cr, 50, 72, 30, 9);
  SourceLinear(cr, 20, 63, 80, 81, {{0, Lighten(p.base, 0.4)}, {1, p.base}});
  cairo_fill(cr);
  cairo_move_to(cr, 27, 73);
  cairo_curve_to(cr, 30, 58, 41, 52, 42, 40);
  cairo_line_to(cr, 58, 40);
  cairo_curve_to(cr, 59, 52, 70, 58, 73, 73);
  cairo_curve_to(cr, 60, 79, 40, 79, 27, 73);
  CylinderShade(cr, 27, 73, p);
  cairo_fill(cr);
  Ellipse(cr, 50, 41, 15, 4.5);
  SourceLinear(cr, 35, 0, 65, 0, {{0, p.base}, {0.3, Lighten(p.base, 0.5)}, {1, p.dark}});
  cairo_fill(cr);
  Sphere(cr, 50, 27, 15.5, p);
}

void Checker(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 51, 66, 40, 24);
  // The side of the disc: a rectangle between the centre lines of the lower and upper ellipses, y
  // = 60 and y = 44, sharing their 12 to 88 width and the same shade.
  cairo_rectangle(cr, 12, 44, 76, 16);
  CylinderShade(cr, 12, 88, p);
  cairo_fill(cr);
  Ellipse(cr, 50, 60, 38, 26);
  CylinderShade(cr, 12, 88, p);
  cairo_fill(cr);
  // Grooves at y = 48, 52 and 56. The top ellipse painted next covers their middles, which leaves
  // only the ends showing at the rim.
  for (int i = 0; i < 3; ++i) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_rectangle(cr, 12, 48 + i * 4, 76, 0.8);
    cairo_fill(cr);
  }
  Ellipse(cr, 50, 44, 38, 26);
  SourceRadial(cr, 38, 34, 2, 50, 44, 40,
               {{0, Lighten(p.base, 0.5)}, {0.6, p.base}, {1, Darken(p.base, 0.15)}});
  cairo_fill(cr);
  // Each ring is a dark line with a thin pale one 0.8 lower, which reads as a groove cut into the
  // face.
  for (double r : {0.8, 0.6}) {
    Ellipse(cr, 50, 44, 38 * r, 26 * r);
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, Alpha(p.dark, 0.55));
    cairo_stroke(cr);
    Ellipse(cr, 50, 44.8, 38 * r, 26 * r);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 50, 44);
  // Squashes the star by the same 26:38 ratio as the top ellipse, so that it appears to lie flat
  // on it. The star is built around (0, 0) because the translation has already moved the origin to
  // the face's centre.
  cairo_scale(cr, 1, 26.0 / 38.0);
  WhiteMark(
      cr, [](cairo_t* k) { RoundStarPath(k, 0, 0, 13, 5.5, 5); }, 0.9);
  cairo_restore(cr);
}

void Marble(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 52, 82, 28, 8);
  Circle(cr, 50, 50, 34);
  SourceRadial(cr, 38, 36, 2, 50, 50, 34,
               {{0, Lighten(p.base, 0.55)}, {0.7, p.base}, {1, Darken(p.dark, 0.2)}});
  cairo_fill(cr);
  cairo_save(cr);
  // The clip is one unit smaller than the ball, so the bands stop just short of its edge. A cairo
  // clip can only shrink, hence the save and restore around it.
  Circle(cr, 50, 50, 33);
  cairo_clip(cr);
  // Each band is thinner and fainter than the last: widths 4.5, 3.5 and 2.5, with opacities 0.35,
  // 0.27 and 0.19.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 20, 64 - i * 10);
    cairo_curve_to(cr, 36, 36 + i * 6, 58, 76 - i * 14, 82, 40 - i * 6);
    cairo_set_line_width(cr, 4.5 - i);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35 - i * 0.08);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Ellipse(cr, 39, 33, 13, 8);
  SourceRadial(cr, 39, 33, 13, {{0, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
  Circle(cr, 66, 67, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
}

void Marker(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 50, 88, 14, 4);
  // One outline serves the shadow, the fill, the bevel and the gloss. Its point at (50, 88) is
  // also the centre of the ground shadow, so move the two together.
  auto drop = [](cairo_t* k) {
    cairo_move_to(k, 50, 88);
    cairo_curve_to(k, 40, 72, 20, 56, 20, 38);
    cairo_curve_to(k, 20, 20, 34, 8, 50, 8);
    cairo_curve_to(k, 66, 8, 80, 20, 80, 38);
    cairo_curve_to(k, 80, 56, 60, 72, 50, 88);
    cairo_close_path(k);
  };
  SoftShadow(cr, drop, 2.5, 3, 2, {0, 0, 0, 0.3});
  drop(cr);
  SourceRadial(cr, 38, 24, 2, 50, 40, 44, {{0, Lighten(p.base, 0.5)}, {0.6, p.base}, {1, p.dark}});
  cairo_fill(cr);
  // The box 20, 8, 80, 88 is the drop's own extent written by hand, as nothing measures it here. A
  // change to the outline needs a change here too.
  Bevel(cr, drop, 2.5, 20, 8, 80, 88, 0.5);
  Circle(cr, 50, 38, 13);
  SourceRadial(cr, 50, 40, 13, {{0, Hex(0xFFFFFF)}, {0.8, Hex(0xF0F4F8)}, {1, Hex(0xC8D0DA)}});
  cairo_fill(cr);
  InnerShadow(cr, [](cairo_t* k) { Circle(k, 50, 38, 13); }, 2, 0, 2, {0, 0, 0, 0.35});
  Gloss(cr, drop, 20, 8, 60, 60, 0.35);
}

void Skittle(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 50, 88, 17, 5);
  auto body = [](cairo_t* k) {
    cairo_move_to(k, 50, 6);
    cairo_curve_to(k, 60, 6, 62, 18, 58, 30);
    cairo_curve_to(k, 56, 36, 70, 50, 68, 70);
    cairo_curve_to(k, 67, 80, 62, 88, 50, 88);
    cairo_curve_to(k, 38, 88, 33, 80, 32, 70);
    cairo_curve_to(k, 30, 50, 44, 36, 42, 30);
    cairo_curve_to(k, 38, 18, 40, 6, 50, 6);
    cairo_close_path(k);
  };
  body(cr);
  CylinderShade(cr, 30, 70, p);
  cairo_fill(cr);
  cairo_save(cr);
  // The stripes below run from x = 30 to 70, wider than the neck, and this clip trims them to the
  // body.
  body(cr);
  cairo_clip(cr);
  for (double y : {30.0, 36.0}) {
    cairo_move_to(cr, 30, y);
    // The control points lie 3 lower than the ends, so the stripe sags by 2.25 in the middle and
    // seems to wrap round the neck.
    cairo_curve_to(cr, 40, y + 3, 60, y + 3, 70, y);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Ellipse(cr, 45, 16, 3.5, 7);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
  Ellipse(cr, 42, 62, 4, 12);
  SourceLinear(cr, 0, 50, 0, 74, {{0, {1, 1, 1, 0.5}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
}

void Gem(cairo_t* cr, const SeatPalette& p) {
  std::vector<Pt> outer, inner;
  for (int i = 0; i < 8; ++i) {
    // Corners start at 22.5 degrees and step by 45, which puts flat sides at the top, bottom, left
    // and right. The inner octagon is centred 2 higher than the outer, so the lower facets come
    // out deeper than the upper ones.
    double a = kPi / 8 + i * kPi / 4;
    outer.push_back({50 + 38 * std::cos(a), 50 + 38 * std::sin(a)});
    inner.push_back({50 + 21 * std::cos(a), 48 + 21 * std::sin(a)});
  }
  SoftShadow(cr, [&](cairo_t* k) { PolygonPath(k, outer); }, 3, 2, 4, {0, 0, 0, 0.45});
  for (int i = 0; i < 8; ++i) {
    // Wraps round, so the last facet joins corner 7 to corner 0.
    int j = (i + 1) % 8;
    PolygonPath(cr, {outer[i], outer[j], inner[j], inner[i]});
    double a = kPi / 8 + (i + 0.5) * kPi / 4;
    // Brightness follows the angle between the facet's direction and 225 degrees, which is the
    // upper left because y grows downwards. Facet 4 faces 225 degrees and gets 1, facet 0 faces 45
    // degrees and gets 0, and facet 2 at 135 degrees gets 0.5.
    double lit = 0.5 + 0.5 * std::cos(a - 1.25 * kPi);
    SetColor(cr, Mix(Darken(p.dark, 0.15), Lighten(p.base, 0.45), lit));
    // Keeps the path so that the same facet can be edged with a pale line.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
  }
  PolygonPath(cr, inner);
  SourceLinear(cr, 30, 28, 70, 70,
               {{0, Lighten(p.base, 0.55)}, {0.5, p.base}, {1, Lighten(p.base, 0.2)}});
  cairo_fill(cr);
  // Corners 5 and 6 are at 247.5 and 292.5 degrees, either side of straight up, so this wedge
  // lights the top of the flat face.
  PolygonPath(cr, {inner[5], inner[6], {50, 48}});
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  StarPath(cr, 36, 32, 7, 1.5, 4, 0);
  cairo_fill(cr);
}

void Button(cairo_t* cr, const SeatPalette& p) {
  auto disc = [](cairo_t* k) { Circle(k, 50, 46, 36); };
  Token(cr, disc, p, 6);
  Circle(cr, 50, 46, 27);
  // Dark at the upper left and light at the lower right, the reverse of Token's face, so the
  // middle looks hollowed out.
  SourceLinear(cr, 30, 26, 70, 66, {{0, Darken(p.base, 0.2)}, {1, Lighten(p.base, 0.15)}});
  cairo_fill(cr);
  for (Pt h : std::vector<Pt>{{42, 38}, {58, 38}, {42, 54}, {58, 54}}) {
    // The pale disc is 0.8 lower than the dark hole painted over it, which leaves a thin light
    // crescent along the hole's lower edge.
    Circle(cr, h.x, h.y + 0.8, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    Circle(cr, h.x, h.y, 5);
    SetColor(cr, Darken(p.dark, 0.45));
    cairo_fill(cr);
  }
}

void Pyramid(cairo_t* cr, const SeatPalette& p) {
  // A square standing on its corner, seen from above. The apex is 2 above the square's centre, so
  // the lower faces are slightly larger than the upper ones.
  Pt a{14, 50}, b{50, 14}, c{86, 50}, d{50, 86}, top{50, 48};
  SoftShadow(cr, [&](cairo_t* k) { PolygonPath(k, {a, b, c, d}); }, 3, 3, 5, {0, 0, 0, 0.45});
  PolygonPath(cr, {a, b, top});
  SetColor(cr, Lighten(p.base, 0.4));
  cairo_fill(cr);
  PolygonPath(cr, {b, c, top});
  SetColor(cr, p.base);
  cairo_fill(cr);
  PolygonPath(cr, {c, d, top});
  SetColor(cr, Darken(p.dark, 0.1));
  cairo_fill(cr);
  PolygonPath(cr, {d, a, top});
  SetColor(cr, Darken(p.base, 0.2));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  // One line through the apex draws both ridges that border the brightest face.
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, top.x, top.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
  Circle(cr, top.x, top.y, 4);
  SourceRadial(cr, top.x, top.y, 4, {{0, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
}

void Donut(cairo_t* cr, const SeatPalette& p) {
  auto ring = [](cairo_t* k) {
    Circle(k, 50, 48, 37);
    // Starts the hole as a separate outline, since otherwise cairo would join the outer circle to
    // the arc with a straight line. The arc runs backwards because the default winding rule leaves
    // an area empty only where the turns cancel.
    cairo_new_sub_path(k);
    cairo_arc_negative(k, 50, 48, 14, 2 * kPi, 0);
    cairo_close_path(k);
  };
  SoftShadow(cr, ring, 3, 2, 5, {0, 0, 0, 0.45});
  ring(cr);
  // The gradient starts at the hole's edge, radius 14, and ends at the outer edge, 37. The stop at
  // 0.35 therefore falls at radius 22.05, giving the ring a rounded crest.
  SourceRadial(cr, 50, 48, 14, 50, 48, 37,
               {{0, Darken(p.dark, 0.2)},
                {0.35, Lighten(p.base, 0.3)},
                {0.6, p.base},
                {1, Darken(p.dark, 0.1)}});
  cairo_fill(cr);
  // A second pass over the whole ring adds light at the upper left and shade at the lower right,
  // clear in the middle so that the seat colour shows.
  ring(cr);
  SourceLinear(cr, 15, 12, 85, 85,
               {{0, {1, 1, 1, 0.35}}, {0.5, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.3}}});
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50, 48, 26, 1.1 * kPi, 1.45 * kPi);
  cairo_set_line_width(cr, 5);
  // The round cap stays set on the context until DrawPin restores it, so later pieces do not
  // inherit it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
}

void Rook(cairo_t* cr, const SeatPalette& p) {
  GroundShadow(cr, 50, 86, 26, 7);
  Ellipse(cr, 50, 82, 25, 7);
  CylinderShade(cr, 25, 75, p);
  cairo_fill(cr);
  cairo_move_to(cr, 25, 82);
  cairo_line_to(cr, 25, 74);
  cairo_curve_to(cr, 32, 70, 34, 60, 34, 40);
  cairo_line_to(cr, 66, 40);
  cairo_curve_to(cr, 66, 60, 68, 70, 75, 74);
  cairo_line_to(cr, 75, 82);
  cairo_close_path(cr);
  CylinderShade(cr, 25, 75, p);
  cairo_fill(cr);
  cairo_rectangle(cr, 29, 22, 42, 20);
  CylinderShade(cr, 29, 71, p);
  cairo_fill(cr);
  // A half-opaque dark ellipse where the head meets the shaft, to mark the underside of the
  // overhang.
  Ellipse(cr, 50, 42, 21, 5);
  SetColor(cr, Alpha(p.dark, 0.5));
  cairo_fill(cr);
  Ellipse(cr, 50, 22, 21, 6);
  SourceLinear(cr, 29, 16, 71, 28, {{0, Lighten(p.base, 0.45)}, {1, p.base}});
  cairo_fill(cr);
  Ellipse(cr, 50, 22, 14, 3.8);
  SetColor(cr, Darken(p.dark, 0.25));
  cairo_fill(cr);
  // The battlements start at x = 29, 41.2, 53.4 and 65.6. They all use the head's own 29 to 71
  // shade rather than one each, so the light runs across them as on a single cylinder. They come
  // after the dark opening, so they stand in front of it.
  for (int i = 0; i < 4; ++i) {
    double x = 29 + i * 12.2;
    cairo_rectangle(cr, x, 12, 7, 12);
    CylinderShade(cr, 29, 71, p);
    cairo_fill(cr);
    Ellipse(cr, x + 3.5, 12, 3.5, 1.5);
    SetColor(cr, Lighten(p.base, 0.5));
    cairo_fill(cr);
  }
}

PathFn StarShape() {
  return [](cairo_t* k) { RoundStarPath(k, 50, 48, 40, 18, 5); };
}

// Paints one design in a square of 100 units, which DrawPin scales. The numbers also name the
// output paths in AddPins, so swapping two cases swaps the pictures behind those names.
void Design(cairo_t* cr, int design, const SeatPalette& p) {
  switch (design) {
    case 1:
      Pawn(cr, p);
      break;
    case 2:
      Checker(cr, p);
      break;
    case 3:
      Token(
          cr,
          [](cairo_t* k) {
            // The left half mirrors the right about x = 50, for example (63, 28) and (37, 28).
            // Edit both sides together to keep the figure even.
            cairo_move_to(k, 50, 8);
            cairo_curve_to(k, 62, 8, 66, 18, 63, 28);
            cairo_curve_to(k, 80, 30, 90, 36, 88, 44);
            cairo_curve_to(k, 86, 52, 72, 50, 68, 52);
            cairo_curve_to(k, 72, 64, 82, 74, 80, 84);
            cairo_line_to(k, 58, 84);
            cairo_curve_to(k, 56, 76, 54, 70, 50, 70);
            cairo_curve_to(k, 46, 70, 44, 76, 42, 84);
            cairo_line_to(k, 20, 84);
            cairo_curve_to(k, 18, 74, 28, 64, 32, 52);
            cairo_curve_to(k, 28, 50, 14, 52, 12, 44);
            cairo_curve_to(k, 10, 36, 20, 30, 37, 28);
            cairo_curve_to(k, 34, 18, 38, 8, 50, 8);
            cairo_close_path(k);
          },
          p);
      break;
    case 4:
      Token(cr, StarShape(), p);
      Circle(cr, 50, 50, 8);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
      cairo_fill(cr);
      break;
    case 5:
      Token(
          cr, [](cairo_t* k) { HeartPath(k, 50, 48, 80); }, p);
      break;
    case 6:
      Gem(cr, p);
      break;
    case 7: {
      // Makes a hexagon path for a given radius, so that the token and its recess share centre and
      // angles. The inner function copies r, as the parameter is gone once the outer one returns.
      auto hex = [](double r) {
        return [r](cairo_t* k) {
          std::vector<Pt> pts;
          for (int i = 0; i < 6; ++i)
            pts.push_back({50 + r * std::cos(i * kPi / 3), 46 + r * std::sin(i * kPi / 3)});
          RoundPolygonPath(k, pts, r * 0.15);
        };
      };
      Token(cr, hex(39), p);
      InnerShadow(cr, hex(24), 2, 0, 2.5, {0, 0, 0, 0.45});
      WhiteMark(cr, [](cairo_t* k) { Circle(k, 50, 46, 7); });
      break;
    }
    case 8:
      Marble(cr, p);
      break;
    case 9: {
      auto shield = [](cairo_t* k) {
        cairo_move_to(k, 50, 8);
        cairo_curve_to(k, 62, 14, 74, 16, 84, 14);
        cairo_curve_to(k, 86, 50, 74, 72, 50, 88);
        cairo_curve_to(k, 26, 72, 14, 50, 16, 14);
        cairo_curve_to(k, 26, 16, 38, 14, 50, 8);
        cairo_close_path(k);
      };
      Token(cr, shield, p);
      // The chevron's ends at x = 16 and x = 84 reach past the narrowing shield, so the clip trims
      // the mark and its shadow to the outline.
      cairo_save(cr);
      shield(cr);
      cairo_clip(cr);
      WhiteMark(
          cr,
          [](cairo_t* k) {
            PolygonPath(k, {{16, 36}, {50, 56}, {84, 36}, {84, 48}, {50, 68}, {16, 48}});
          },
          0.9);
      cairo_restore(cr);
      break;
    }
    case 10:
      Marker(cr, p);
      break;
    case 11:
      Button(cr, p);
      break;
    case 12:
      Skittle(cr, p);
      break;
    case 13: {
      auto crown = [](cairo_t* k) {
        RoundPolygonPath(k, {{14, 30}, {32, 46}, {50, 16}, {68, 46}, {86, 30}, {80, 80}, {20, 80}},
                         4);
      };
      Token(cr, crown, p);
      for (Pt j : std::vector<Pt>{{32, 66}, {50, 64}, {68, 66}}) {
        Circle(cr, j.x, j.y, 5);
        SourceRadial(cr, j.x - 1.5, j.y - 1.5, 5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE0E8F0)}});
        cairo_fill(cr);
      }
      break;
    }
    case 14: {
      auto flower = [](cairo_t* k) {
        // Six petals of radius 17 stand 22 from the centre, the first straight up at (50, 26).
        // Neighbours are also 22 apart and so overlap, and the larger middle circle closes the gap
        // between them. All run the same way, so the overlaps stay filled.
        for (int i = 0; i < 6; ++i) {
          double a = i * kPi / 3 - kPi / 2;
          Circle(k, 50 + 22 * std::cos(a), 48 + 22 * std::sin(a), 17);
        }
        Circle(k, 50, 48, 22);
      };
      Token(cr, flower, p, 6);
      Circle(cr, 50, 48, 12);
      SourceRadial(cr, 46, 44, 1, 50, 48, 12, {{0, Hex(0xFFF6C8)}, {1, Hex(0xF2B705)}});
      cairo_fill(cr);
      break;
    }
    case 15:
      Pyramid(cr, p);
      break;
    case 16: {
      auto cat = [](cairo_t* k) {
        cairo_move_to(k, 16, 50);
        cairo_line_to(k, 18, 12);
        cairo_line_to(k, 38, 26);
        cairo_curve_to(k, 46, 24, 54, 24, 62, 26);
        cairo_line_to(k, 82, 12);
        cairo_line_to(k, 84, 50);
        cairo_curve_to(k, 86, 72, 70, 84, 50, 84);
        cairo_curve_to(k, 30, 84, 14, 72, 16, 50);
        cairo_close_path(k);
      };
      Token(cr, cat, p);
      Eye(cr, 38, 52, 7);
      Eye(cr, 62, 52, 7);
      PolygonPath(cr, {{46, 62}, {54, 62}, {50, 67}});
      SetColor(cr, Hex(0xFF8FA8));
      cairo_fill(cr);
      cairo_set_line_width(cr, 1.3);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      // Gathers all four whiskers, two on each side, into one path that is stroked once after the
      // loops.
      for (double s : {-1.0, 1.0}) {
        for (double dy : {-2.0, 2.5}) {
          cairo_move_to(cr, 50 + s * 10, 66);
          cairo_line_to(cr, 50 + s * 26, 64 + dy * 1.5);
        }
      }
      cairo_stroke(cr);
      break;
    }
    case 17: {
      auto ghost = [](cairo_t* k) {
        cairo_move_to(k, 18, 84);
        cairo_line_to(k, 18, 44);
        cairo_curve_to(k, 18, 24, 32, 10, 50, 10);
        cairo_curve_to(k, 68, 10, 82, 24, 82, 44);
        cairo_line_to(k, 82, 84);
        // Four scallops, each 16 wide, run from x = 82 back to x = 18, exactly where the outline
        // began. A different count needs a different width.
        for (int i = 0; i < 4; ++i) {
          double x = 82 - i * 16;
          cairo_curve_to(k, x - 3, 76, x - 13, 76, x - 16, 84);
        }
        cairo_close_path(k);
      };
      Token(cr, ghost, p);
      Eye(cr, 40, 42, 8);
      Eye(cr, 60, 42, 8);
      Ellipse(cr, 50, 60, 6, 4);
      SetColor(cr, Darken(p.dark, 0.4));
      cairo_fill(cr);
      break;
    }
    case 18: {
      GroundShadow(cr, 50, 86, 30, 5);
      Circle(cr, 50, 10, 5);
      SourceRadial(cr, 49, 9, 5, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFF5252)}});
      cairo_fill(cr);
      // The stalk reaches down to y = 23 while the head starts at 22, so the head, painted later,
      // hides its foot.
      cairo_rectangle(cr, 48.5, 13, 3, 10);
      SetColor(cr, Hex(0x9AA4B0));
      cairo_fill(cr);
      auto head = [](cairo_t* k) { RoundedRect(k, 16, 22, 68, 58, 16); };
      Token(cr, head, p);
      RoundedRect(cr, 24, 36, 52, 22, 10);
      SetColor(cr, Hex(0x1C2233));
      cairo_fill(cr);
      for (double x : {38.0, 62.0}) {
        Circle(cr, x, 47, 9);
        SourceRadial(cr, x, 47, 9, {{0, {0.6, 1, 1, 0.9}}, {1, {0.3, 0.9, 1, 0}}});
        cairo_fill(cr);
        Circle(cr, x, 47, 4.5);
        cairo_set_source_rgb(cr, 0.85, 1, 1);
        cairo_fill(cr);
      }
      for (int i = 0; i < 4; ++i) {
        RoundedRect(cr, 35 + i * 8, 64, 5, 8, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
      }
      break;
    }
    case 19:
      Donut(cr, p);
      break;
    // Design 20 comes here, as does any number without a case of its own, so a bad number still
    // draws a pin.
    default:
      Rook(cr, p);
      break;
  }
}

}  // namespace

// Draws at the context's current origin, so callers translate first. The save and restore keep the
// scale, line widths and caps of one pin from reaching the next. Size must be above zero, because
// cairo puts a context scaled by zero into an error state.
void DrawPin(cairo_t* cr, int design, int seat, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 100.0, size / 100.0);
  Design(cr, design, Seat(seat));
  cairo_restore(cr);
}

// Adds one job for each design, with four seat pictures and a thumbnail. The names listed in
// outputs are built again inside run, so the two must be changed together.
void AddPins(std::vector<Job>& jobs) {
  for (int n = 1; n <= 20; ++n) {
    Job job{"Pins", {}, false, nullptr};
    for (int seat = 1; seat <= 4; ++seat) {
      job.outputs.push_back("Pins/model" + std::to_string(n) + "/" + std::to_string(seat));
    }
    job.outputs.push_back("PinThumbs/" + std::to_string(n));
    // Copies n, because the job is run after this loop has moved on.
    job.run = [n](const Output& out) {
      for (int seat = 1; seat <= 4; ++seat) {
        Canvas c(96, 96);
        DrawPin(c.Cr(), n, seat, 96);
        out.Png("Pins/model" + std::to_string(n) + "/" + std::to_string(seat), c);
      }
      // The shop shows the design as a little team: the four colours, blue in front.
      Canvas thumb(160, 160);
      cairo_t* cr = thumb.Cr();
      // Back to front: spots[i] is the place of seat order[i], so the two arrays go together.
      // Later pins overlap earlier ones, and the last is drawn slightly larger; at (30, 54) with
      // size 104 it ends at (134, 158), still inside the 160 canvas.
      const Pt spots[4] = {{54, 6}, {6, 30}, {54, 30}, {30, 54}};
      const int order[4] = {3, 2, 4, 1};
      for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, spots[i].x, spots[i].y);
        DrawPin(cr, n, order[i], i == 3 ? 104 : 100);
        cairo_restore(cr);
      }
      out.Png("PinThumbs/" + std::to_string(n), thumb);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace assetgen
