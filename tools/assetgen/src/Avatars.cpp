// Avatars: sixteen people and four robots on coloured discs, the seat frames and the default.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// The style decides what BackHair paints behind the head and what FrontHair paints over it. A new
// style needs a case in FrontHair, and one in BackHair if any of it shows behind the head.
enum class Hair { Short, Long, Bun, Afro, Bald, Ponytail, Spiky, Bob, Scarf, Cap, Braids, Wavy };

// The table below fills the fields by position, so their order here must not change without the
// rows. The hair colour also serves for brows and beard and for the cloth of a scarf; the shirt
// colour is also used for the cap.
struct Person {
  uint32_t bg, skin, hair;
  Hair style;
  uint32_t shirt;
  bool glasses, beard, earrings, freckles, vNeck;
};

// Row n - 1 is avatar n, so moving a row changes which numbered picture it ends up in.
const std::array<Person, 16>& People() {
  using H = Hair;
  static const std::array<Person, 16> people = {{
      {0x64B5F6, 0xF2C7A5, 0x4A2E1E, H::Short, 0xE53935, false, false, false, false, false},
      {0xF48FB1, 0xFFDBC2, 0xE0A93B, H::Long, 0x5E35B1, false, false, true, false, true},
      {0x81C784, 0x8D5A3C, 0x1E1410, H::Afro, 0xFFB300, false, false, false, false, false},
      {0xFFB74D, 0xC68A62, 0x2A1A12, H::Bun, 0x00897B, true, false, true, false, false},
      {0x9575CD, 0xE8B796, 0x6D6D6D, H::Bald, 0x3949AB, true, true, false, false, true},
      {0x4DD0E1, 0xF6D2B8, 0xB5442A, H::Ponytail, 0xF06292, false, false, false, true, false},
      {0xAED581, 0xA86B4A, 0x151010, H::Spiky, 0x1E88E5, false, false, false, false, false},
      {0xFF8A65, 0xFCE1CF, 0x2B2B2B, H::Bob, 0x43A047, false, false, true, false, true},
      {0xBA68C8, 0x9E6B4E, 0x3A2A6A, H::Scarf, 0xFFCA28, false, false, false, false, false},
      {0x4FC3F7, 0xEFC09A, 0x6A3E22, H::Cap, 0x8E24AA, false, false, false, true, false},
      {0xF06292, 0x6B4231, 0x120C0A, H::Braids, 0x26A69A, false, false, true, false, true},
      {0x7986CB, 0xF0CFB0, 0x8A5A33, H::Wavy, 0xFB8C00, true, false, false, false, false},
      {0xFFD54F, 0xD9A27E, 0x3B2416, H::Short, 0x00ACC1, false, true, false, false, true},
      {0x80CBC4, 0xFFE0CC, 0xF4D27A, H::Bob, 0xD81B60, true, false, false, true, false},
      {0xE57373, 0x7A4B36, 0x2A1E18, H::Wavy, 0x5C6BC0, false, false, true, false, true},
      {0x90A4AE, 0xE6B592, 0xDADADA, H::Short, 0x6D4C41, true, true, false, false, false},
  }};
  return people;
}

// Centre of the 256 x 256 canvas, used for both x and y.
constexpr double C = 128;

// The background shared by people and robots. The radius of 124 leaves 4 units to the canvas edge
// as room for the shadow, which is painted first so that the disc covers its middle.
void Disc(cairo_t* cr, Rgb bg) {
  auto disc = [](cairo_t* k) { Circle(k, C, C, 124); };
  SoftShadow(cr, disc, 2.5, 0, 2, {0, 0, 0, 0.3});
  disc(cr);
  // The inner circle of the gradient sits at y 90, above the centre, so the light seems to come
  // from above.
  SourceRadial(cr, C, 90, 10, C, C, 130,
               {{0, Lighten(bg, 0.35)}, {0.7, bg}, {1, Darken(bg, 0.15)}});
  cairo_fill(cr);
  cairo_save(cr);
  disc(cr);
  cairo_clip(cr);
  // Every second sector of 30 degrees is drawn, which gives six pale rays: 0 to 30, 60 to 90 and
  // so on. Their radius of 200 reaches past the disc, and the clip cuts them off at its edge.
  for (int i = 0; i < 12; i += 2) {
    cairo_move_to(cr, C, C);
    cairo_arc(cr, C, C, 200, i * kPi / 6, (i + 1) * kPi / 6);
    cairo_close_path(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws the shirt and then the neckline on top of it: a patch of skin colour and a lighter trim
// along its edge. The outline runs down to y 260, below the canvas, so no lower edge is ever seen.
void Shoulders(cairo_t* cr, Rgb shirt, Rgb skin, bool vNeck) {
  cairo_move_to(cr, 22, 260);
  cairo_curve_to(cr, 26, 214, 60, 196, 100, 190);
  cairo_line_to(cr, 156, 190);
  cairo_curve_to(cr, 196, 196, 230, 214, 234, 260);
  cairo_close_path(cr);
  SourceLinear(cr, 0, 186, 0, 256, {{0, Lighten(shirt, 0.2)}, {1, Darken(shirt, 0.2)}});
  cairo_fill(cr);
  if (vNeck) {
    PolygonPath(cr, {{104, 189}, {152, 189}, {128, 222}});
  } else {
    cairo_new_sub_path(cr);
    // y points down in cairo, so the angles 0 to pi give the lower half of the circle.
    cairo_arc(cr, C, 186, 26, 0, kPi);
    cairo_close_path(cr);
  }
  SetColor(cr, Darken(skin, 0.12));
  cairo_fill(cr);
  cairo_set_line_width(cr, 5);
  SetColor(cr, Lighten(shirt, 0.3));
  if (vNeck) {
    cairo_move_to(cr, 102, 188);
    cairo_line_to(cr, 128, 224);
    cairo_line_to(cr, 154, 188);
  } else {
    // A radius of 28 puts the trim just outside the opening of 26, and the 0.1 at either end stops
    // it short of the shoulder line.
    cairo_arc(cr, C, 186, 28, 0.1, kPi - 0.1);
  }
  cairo_stroke(cr);
}

// Reaches from y 150 to 200, so both ends are hidden: the head comes down to 176 and the shirt
// begins at 190. It is darkest at the top, where the chin throws its shadow.
void Neck(cairo_t* cr, Rgb skin) {
  RoundedRect(cr, 108, 150, 40, 50, 14);
  SourceLinear(cr, 0, 150, 0, 200, {{0, Darken(skin, 0.25)}, {1, Darken(skin, 0.08)}});
  cairo_fill(cr);
}

// The ears go first so that the head covers their inner halves: the left ear spans x 65 to 87 and
// the head starts at 76.
void Head(cairo_t* cr, Rgb skin) {
  for (double x : {76.0, 180.0}) {
    Ellipse(cr, x, 124, 11, 15);
    SetColor(cr, Darken(skin, 0.06));
    cairo_fill(cr);
    Ellipse(cr, x, 124, 5, 8);
    SetColor(cr, Darken(skin, 0.18));
    cairo_fill(cr);
  }
  auto head = [](cairo_t* k) { Ellipse(k, C, 116, 52, 60); };
  head(cr);
  SourceRadial(cr, 112, 96, 8, C, 116, 66,
               {{0, Lighten(skin, 0.18)}, {0.75, skin}, {1, Darken(skin, 0.1)}});
  cairo_fill(cr);
}

// Paints the features onto a head that is already there, each over the one before. The beard has
// to come before the mouth, which lies within its area and would otherwise vanish; the glasses
// come after the eyes for the same reason.
void Face(cairo_t* cr, const Person& p) {
  Rgb skin = Hex(p.skin), hair = Hex(p.hair);
  for (double x : {106.0, 150.0}) {
    Ellipse(cr, x, 122, 6.5, 8.5);
    cairo_set_source_rgb(cr, 0.13, 0.1, 0.12);
    cairo_fill(cr);
    // The glint is moved to the right in both eyes, not mirrored, so that both seem to catch the
    // same light.
    Circle(cr, x + 2, 119, 2.4);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A bald head takes its brows from a darkened skin tone; everyone else's follow the hair.
    SetColor(cr, p.style == Hair::Bald ? Darken(skin, 0.45) : Darken(hair, 0.1));
    cairo_move_to(cr, x - 10, 106);
    cairo_curve_to(cr, x - 4, 101, x + 4, 101, x + 10, 105);
    cairo_stroke(cr);
  }
  for (double x : {96.0, 160.0}) {
    Circle(cr, x, 142, 11);
    // The alpha falls from 0.35 to 0 at the rim, so the blush has no visible edge.
    SourceRadial(cr, x, 142, 11, {{0, {1, 0.45, 0.45, 0.35}}, {1, {1, 0.45, 0.45, 0}}});
    cairo_fill(cr);
  }
  if (p.freckles) {
    for (double x : {-6.0, 0.0, 6.0}) {
      for (double side : {96.0, 160.0}) {
        // Three freckles to a cheek; the outer two sit 6 * 0.3 = 1.8 lower than the middle one,
        // which makes a slight arch.
        Circle(cr, side + x, 138 + std::abs(x) * 0.3, 1.4);
        SetColor(cr, Alpha(Darken(skin, 0.4), 0.7));
        cairo_fill(cr);
      }
    }
  }
  cairo_move_to(cr, 124, 138);
  cairo_curve_to(cr, 126, 143, 130, 143, 132, 138);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Darken(skin, 0.3));
  cairo_stroke(cr);
  if (p.beard) {
    // The outer edge runs down round the chin to y 180, just past the head's 176, and the inner
    // edge returns through y 146, so the cheeks and nose stay free.
    cairo_move_to(cr, 80, 118);
    cairo_curve_to(cr, 82, 170, 108, 180, 128, 180);
    cairo_curve_to(cr, 148, 180, 174, 170, 176, 118);
    cairo_curve_to(cr, 168, 140, 150, 146, 128, 146);
    cairo_curve_to(cr, 106, 146, 88, 140, 80, 118);
    cairo_close_path(cr);
    SetColor(cr, hair);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 112, 152);
  cairo_curve_to(cr, 118, 164, 138, 164, 144, 152);
  cairo_curve_to(cr, 136, 156, 120, 156, 112, 152);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x9C2F3A));
  cairo_fill(cr);
  // A narrow white strip inside the upper part of the mouth, painted after it, serves as teeth.
  cairo_move_to(cr, 116, 153.5);
  cairo_curve_to(cr, 122, 156, 134, 156, 140, 153.5);
  cairo_line_to(cr, 139, 156);
  cairo_curve_to(cr, 132, 158, 124, 158, 117, 156);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  if (p.glasses) {
    cairo_set_line_width(cr, 3.5);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    // Both rims and the bridge are drawn by the one stroke below, so no stroke or fill may come in
    // between and clear the path.
    for (double x : {106.0, 150.0}) {
      RoundedRect(cr, x - 15, 110, 30, 25, 10);
    }
    cairo_move_to(cr, 121, 120);
    cairo_curve_to(cr, 125, 116, 131, 116, 135, 120);
    cairo_stroke(cr);
    for (double x : {106.0, 150.0}) {
      RoundedRect(cr, x - 13, 112, 12, 8, 4);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
      cairo_fill(cr);
    }
  }
  if (p.earrings) {
    // Same x as the ears in Head. An ear ends at y 139 and the earring starts at 137.5, so it
    // hangs from the lobe.
    for (double x : {76.0, 180.0}) {
      Circle(cr, x, 142, 4.5);
      SourceRadial(cr, x - 1, 141, 4.5, {{0, Hex(0xFFF6C0)}, {1, Hex(0xE0A800)}});
      cairo_fill(cr);
    }
  }
}

// Fills the current path, which the caller must have built, and leaves it empty. The gradient is
// fixed to the canvas and not to the shape, so separate pieces of hair share one light and match
// where they meet.
void FillHair(cairo_t* cr, Rgb hair) {
  SourceLinear(cr, 60, 40, 190, 200,
               {{0, Lighten(hair, 0.22)}, {0.5, hair}, {1, Darken(hair, 0.25)}});
  cairo_fill(cr);
}

// Four thin highlights, starting at x 96, 112, 128 and 144 and running 20 units down from y0.
// Callers choose y0 a little below the top of the hair, such as 56 for hair whose top is near 48.
void Strands(cairo_t* cr, Rgb hair, double y0) {
  cairo_set_line_width(cr, 2);
  SetColor(cr, Alpha(Lighten(hair, 0.35), 0.5));
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, 96 + i * 16, y0);
    cairo_curve_to(cr, 100 + i * 16, y0 + 8, 104 + i * 16, y0 + 12, 106 + i * 16, y0 + 20);
  }
  cairo_stroke(cr);
}

// The part of the hair that must lie behind neck, shoulders and head, so it is painted before
// them. Styles without such a part fall to the default and draw nothing here.
void BackHair(cairo_t* cr, const Person& p) {
  Rgb hair = Hex(p.hair);
  switch (p.style) {
    case Hair::Long:
    case Hair::Wavy:
      cairo_move_to(cr, 70, 110);
      cairo_curve_to(cr, 60, 170, 58, 214, 72, 230);
      cairo_line_to(cr, 184, 230);
      cairo_curve_to(cr, 198, 214, 196, 170, 186, 110);
      cairo_close_path(cr);
      // Slightly darker than the front, so the two layers can be told apart.
      FillHair(cr, Darken(hair, 0.1));
      break;
    case Hair::Braids:
      for (double x : {70.0, 186.0}) {
        // Six beads at y 140 to 220, 16 apart and 20 high, so that each overlaps the next.
        for (int i = 0; i < 6; ++i) {
          Ellipse(cr, x, 140 + i * 16, 11, 10);
          FillHair(cr, hair);
        }
      }
      break;
    case Hair::Bun:
      // Spans y 22 to 74 while the head begins at 56, so the upper part stays visible above it.
      Circle(cr, C, 48, 26);
      FillHair(cr, hair);
      break;
    case Hair::Ponytail:
      cairo_move_to(cr, 176, 80);
      cairo_curve_to(cr, 214, 90, 214, 160, 196, 190);
      cairo_curve_to(cr, 190, 160, 186, 120, 170, 100);
      cairo_close_path(cr);
      FillHair(cr, hair);
      break;
    case Hair::Afro:
      for (int i = 0; i < 14; ++i) {
        // The angle goes from 0.92 pi to 2.08 pi in 13 steps, over the top of the head from just
        // below ear level on one side to the same on the other. The large circle that follows
        // closes the space within the ring of curls.
        double a = kPi * 0.92 + i * kPi * 1.16 / 13;
        Circle(cr, C + 62 * std::cos(a), 104 + 58 * std::sin(a), 28);
      }
      Circle(cr, C, 96, 66);
      FillHair(cr, hair);
      break;
    case Hair::Scarf:
      cairo_move_to(cr, 66, 112);
      cairo_curve_to(cr, 62, 30, 194, 30, 190, 112);
      cairo_curve_to(cr, 196, 170, 186, 206, 160, 214);
      cairo_line_to(cr, 96, 214);
      cairo_curve_to(cr, 70, 206, 60, 170, 66, 112);
      cairo_close_path(cr);
      FillHair(cr, hair);
      break;
    default:
      break;
  }
}

// Painted after the face, so that the fringe lies over forehead and ears. Most outlines go up over
// the crown and come back along the hairline, which leaves the face open.
void FrontHair(cairo_t* cr, const Person& p) {
  Rgb hair = Hex(p.hair);
  switch (p.style) {
    case Hair::Short:
      cairo_move_to(cr, 74, 118);
      cairo_curve_to(cr, 66, 60, 100, 46, 132, 48);
      cairo_curve_to(cr, 168, 48, 192, 68, 182, 118);
      cairo_curve_to(cr, 176, 96, 168, 84, 150, 80);
      cairo_curve_to(cr, 130, 90, 100, 88, 84, 86);
      cairo_curve_to(cr, 78, 96, 76, 106, 74, 118);
      cairo_close_path(cr);
      FillHair(cr, hair);
      Strands(cr, hair, 56);
      break;
    case Hair::Long:
    case Hair::Wavy:
      cairo_move_to(cr, 70, 140);
      cairo_curve_to(cr, 60, 60, 100, 46, 130, 48);
      cairo_curve_to(cr, 170, 48, 198, 70, 186, 140);
      cairo_curve_to(cr, 180, 110, 170, 92, 156, 84);
      cairo_curve_to(cr, 136, 96, 104, 96, 90, 86);
      cairo_curve_to(cr, 80, 100, 74, 120, 70, 140);
      cairo_close_path(cr);
      FillHair(cr, hair);
      // Wavy shares the outline of Long and differs only by a dark S-shaped line down each side.
      if (p.style == Hair::Wavy) {
        cairo_set_line_width(cr, 3);
        SetColor(cr, Alpha(Darken(hair, 0.3), 0.5));
        for (double x : {74.0, 182.0}) {
          cairo_move_to(cr, x, 150);
          cairo_curve_to(cr, x - 6, 170, x + 6, 190, x, 214);
        }
        cairo_stroke(cr);
      }
      Strands(cr, hair, 54);
      break;
    case Hair::Bun:
    case Hair::Ponytail:
    case Hair::Braids:
      cairo_move_to(cr, 74, 116);
      cairo_curve_to(cr, 68, 62, 100, 52, 128, 52);
      cairo_curve_to(cr, 158, 52, 190, 62, 182, 116);
      cairo_curve_to(cr, 172, 90, 150, 78, 128, 78);
      cairo_curve_to(cr, 106, 78, 84, 90, 74, 116);
      cairo_close_path(cr);
      FillHair(cr, hair);
      Strands(cr, hair, 58);
      break;
    // All of this hair is already painted by BackHair, and the head lies on top of it.
    case Hair::Afro:
      break;
    case Hair::Bald:
      for (double x : {78.0, 178.0}) {
        // Moves each tuft 4 units inwards, to x 82 and 174, so it sits on the side of the head and
        // not on the ear.
        Ellipse(cr, x + (x < C ? 4 : -4), 100, 8, 18);
        FillHair(cr, hair);
      }
      Ellipse(cr, 110, 74, 16, 8);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
      cairo_fill(cr);
      break;
    case Hair::Spiky: {
      std::vector<Pt> pts = {{72, 116}, {70, 70}};
      // Each round adds a valley, a tip and another valley, 17 units further on. The remainders by
      // 2 and 3 vary the heights, with tips at y 34, 28 and 22 in turn, so the spikes look uneven
      // but are the same on every run.
      for (int i = 0; i < 7; ++i) {
        double x = 78 + i * 17;
        pts.push_back({x, 50.0 - (i % 2) * 6});
        pts.push_back({x + 8, 34.0 - (i % 3) * 6});
        pts.push_back({x + 14, 52});
      }
      pts.push_back({186, 70});
      pts.push_back({184, 116});
      // The last two points run back along y 84 and form the hairline.
      pts.push_back({168, 84});
      pts.push_back({88, 84});
      RoundPolygonPath(cr, pts, 3);
      FillHair(cr, hair);
      break;
    }
    case Hair::Bob:
      cairo_move_to(cr, 66, 160);
      cairo_curve_to(cr, 54, 60, 96, 44, 128, 46);
      cairo_curve_to(cr, 160, 44, 202, 60, 190, 160);
      cairo_line_to(cr, 172, 160);
      cairo_curve_to(cr, 176, 120, 172, 96, 164, 88);
      cairo_line_to(cr, 92, 88);
      cairo_curve_to(cr, 84, 96, 80, 120, 84, 160);
      cairo_close_path(cr);
      FillHair(cr, hair);
      Strands(cr, hair, 52);
      break;
    case Hair::Scarf:
      // A lighter band along the upper edge of the face, which sets the front of the cloth off
      // from the part behind the head.
      cairo_move_to(cr, 72, 112);
      cairo_curve_to(cr, 72, 58, 184, 58, 184, 112);
      cairo_curve_to(cr, 170, 80, 86, 80, 72, 112);
      cairo_close_path(cr);
      SetColor(cr, Lighten(hair, 0.25));
      cairo_fill(cr);
      break;
    // The cap takes the shirt's colour; only the two tufts below it show the hair.
    case Hair::Cap: {
      cairo_move_to(cr, 72, 104);
      cairo_curve_to(cr, 70, 40, 186, 40, 184, 104);
      cairo_close_path(cr);
      SourceLinear(cr, 0, 44, 0, 104,
                   {{0, Lighten(Hex(p.shirt), 0.25)}, {1, Darken(Hex(p.shirt), 0.1)}});
      cairo_fill(cr);
      cairo_move_to(cr, 70, 104);
      // The peak reaches x 208 while the crown ends at 184, so the cap points to the right.
      cairo_curve_to(cr, 100, 94, 170, 92, 208, 110);
      cairo_curve_to(cr, 180, 118, 110, 116, 70, 112);
      cairo_close_path(cr);
      SetColor(cr, Darken(Hex(p.shirt), 0.25));
      cairo_fill(cr);
      Circle(cr, C, 46, 6);
      SetColor(cr, Lighten(Hex(p.shirt), 0.4));
      cairo_fill(cr);
      for (double x : {74.0, 182.0}) {
        Ellipse(cr, x + (x < C ? 4 : -4), 116, 6, 10);
        FillHair(cr, hair);
      }
      break;
    }
  }
}

// Paints from back to front, and the order is what makes the parts hide each other's edges: back
// hair, neck, shirt, head, face, front hair. Everything is clipped to the disc, so shapes may run
// past its edge.
void DrawPerson(cairo_t* cr, const Person& p) {
  Disc(cr, Hex(p.bg));
  cairo_save(cr);
  Circle(cr, C, C, 124);
  cairo_clip(cr);
  BackHair(cr, p);
  Neck(cr, Hex(p.skin));
  Shoulders(cr, Hex(p.shirt), Hex(p.skin), p.vNeck);
  // The fold of the scarf goes over the collar but under the chin, so it has to come between
  // shoulders and head.
  if (p.style == Hair::Scarf) {
    cairo_move_to(cr, 90, 200);
    cairo_curve_to(cr, 110, 220, 146, 220, 166, 200);
    cairo_line_to(cr, 160, 186);
    cairo_line_to(cr, 96, 186);
    cairo_close_path(cr);
    FillHair(cr, Hex(p.hair));
  }
  Head(cr, Hex(p.skin));
  Face(cr, p);
  FrontHair(cr, p);
  cairo_restore(cr);
  // Comes last, after the clip is lifted, so that the shaded rim also falls on the figure and not
  // just on the background.
  InnerShadow(cr, [](cairo_t* k) { Circle(k, C, C, 124); }, 5, 0, 3, {0, 0, 0, 0.3});
}

void Bolt(cairo_t* cr, double x, double y) {
  Circle(cr, x, y, 7);
  SourceRadial(cr, x - 2, y - 2, 7, {{0, Hex(0xF0F4F8)}, {1, Hex(0x8090A0)}});
  cairo_fill(cr);
  cairo_move_to(cr, x - 4, y);
  cairo_line_to(cr, x + 4, y);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.2, 0.25, 0.3, 0.7);
  cairo_stroke(cr);
}

// Only sets the source; the caller builds the path and fills it. x0 and x1 should be the left and
// right edges of the part, as the bright band lies a quarter of the way across: for 66 to 190 that
// is x 97.
void Metal(cairo_t* cr, Rgb c, double x0, double x1) {
  SourceLinear(cr, x0, 0, x1, 0,
               {{0, Darken(c, 0.3)},
                {0.25, Lighten(c, 0.45)},
                {0.55, c},
                {0.85, Darken(c, 0.15)},
                {1, Darken(c, 0.35)}});
}

// A soft glow of 1.9 times the radius is painted first and the lamp on top of it. gap is the
// distance from the middle to one eye, so 20 puts the eyes at x 108 and 148.
void LedEyes(cairo_t* cr, double y, double r, Rgb led, double gap = 24) {
  for (double x : {C - gap, C + gap}) {
    Circle(cr, x, y, r * 1.9);
    SourceRadial(cr, x, y, r * 1.9, {{0.3, Alpha(led, 0.5)}, {1, Alpha(led, 0)}});
    cairo_fill(cr);
    Circle(cr, x, y, r);
    SourceRadial(cr, x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r,
                 {{0, Hex(0xFFFFFF)}, {0.5, Lighten(led, 0.3)}, {1, led}});
    cairo_fill(cr);
  }
}

// k must be 0 to 3, since it picks from the three colour tables; AddAvatars passes n - 17 for
// avatars 17 to 20. Body, chest lamp and neck are common to all, and the switch paints a different
// head over them.
void DrawRobot(cairo_t* cr, int k) {
  const uint32_t bgs[4] = {0x4DB6AC, 0xFFB74D, 0x7986CB, 0xF06292};
  const uint32_t bodies[4] = {0xB0BEC5, 0xFFD54F, 0x90CAF9, 0xE0E0E0};
  const uint32_t leds[4] = {0x40C4FF, 0xFF5252, 0x69F0AE, 0xFFD740};
  Rgb body = Hex(bodies[k]), led = Hex(leds[k]);
  Disc(cr, Hex(bgs[k]));
  cairo_save(cr);
  Circle(cr, C, C, 124);
  cairo_clip(cr);
  cairo_move_to(cr, 30, 260);
  cairo_curve_to(cr, 34, 216, 70, 200, 100, 198);
  cairo_line_to(cr, 156, 198);
  cairo_curve_to(cr, 186, 200, 222, 216, 226, 260);
  cairo_close_path(cr);
  Metal(cr, Darken(body, 0.1), 30, 226);
  cairo_fill(cr);
  Circle(cr, C, 228, 12);
  SourceRadial(cr, C, 228, 12, {{0, Lighten(led, 0.5)}, {1, led}});
  cairo_fill(cr);
  cairo_rectangle(cr, 112, 170, 32, 32);
  Metal(cr, Darken(body, 0.3), 112, 144);
  cairo_fill(cr);
  switch (k) {
    case 0: {
      // The antenna goes first: its rod ends at y 66 and the head starts at 56, so its foot is
      // hidden.
      cairo_rectangle(cr, 126, 36, 4, 30);
      Metal(cr, body, 126, 130);
      cairo_fill(cr);
      Circle(cr, C, 34, 9);
      SourceRadial(cr, 125, 31, 9, {{0, Hex(0xFFFFFF)}, {1, led}});
      cairo_fill(cr);
      Circle(cr, C, 118, 62);
      Metal(cr, body, 66, 190);
      cairo_fill(cr);
      Ellipse(cr, C, 118, 46, 32);
      cairo_set_source_rgb(cr, 0.1, 0.13, 0.2);
      cairo_fill(cr);
      LedEyes(cr, 114, 11, led, 20);
      cairo_move_to(cr, 114, 134);
      cairo_curve_to(cr, 122, 140, 134, 140, 142, 134);
      cairo_set_line_width(cr, 3);
      SetColor(cr, led);
      cairo_stroke(cr);
      break;
    }
    case 1: {
      // The side plates reach 6 units under the head, which is painted over them.
      for (double x : {70.0, 186.0}) {
        RoundedRect(cr, x - 8, 96, 16, 40, 6);
        Metal(cr, Darken(body, 0.2), x - 8, x + 8);
        cairo_fill(cr);
      }
      RoundedRect(cr, 72, 58, 112, 112, 22);
      Metal(cr, body, 72, 184);
      cairo_fill(cr);
      RoundedRect(cr, 86, 74, 84, 70, 12);
      SourceLinear(cr, 0, 74, 0, 144, {{0, Hex(0x22303C)}, {1, Hex(0x0E161E)}});
      cairo_fill(cr);
      LedEyes(cr, 102, 9, led, 18);
      // Five bars, 5 wide and 8 apart, collected in one path and filled together as the mouth.
      for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 108 + i * 8, 124, 5, 8);
      }
      SetColor(cr, led);
      cairo_fill(cr);
      Bolt(cr, 84, 158);
      Bolt(cr, 172, 158);
      break;
    }
    case 2: {
      cairo_move_to(cr, 66, 150);
      cairo_curve_to(cr, 60, 44, 196, 44, 190, 150);
      cairo_curve_to(cr, 180, 170, 76, 170, 66, 150);
      cairo_close_path(cr);
      Metal(cr, body, 66, 190);
      cairo_fill(cr);
      RoundedRect(cr, 80, 96, 96, 34, 17);
      SourceLinear(cr, 0, 96, 0, 130, {{0, Hex(0x1A2238)}, {1, Hex(0x2E3B5E)}});
      cairo_fill(cr);
      // This robot has one glowing strip across its visor in place of two eyes; it fades towards
      // both ends.
      RoundedRect(cr, 96, 106, 64, 12, 6);
      SourceLinear(cr, 96, 0, 160, 0,
                   {{0, Alpha(led, 0.3)}, {0.5, Lighten(led, 0.4)}, {1, Alpha(led, 0.3)}});
      cairo_fill(cr);
      RoundedRect(cr, 88, 100, 40, 8, 4);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
      cairo_fill(cr);
      // Painted after the head, unlike the plates of the square one, so these discs lie on top of
      // its edge.
      for (double x : {62.0, 194.0}) {
        Circle(cr, x, 120, 12);
        Metal(cr, Darken(body, 0.25), x - 12, x + 12);
        cairo_fill(cr);
      }
      break;
    }
    // Taken for k = 3. The round ears are painted before the head, which covers their lower parts.
    default: {
      for (double x : {80.0, 176.0}) {
        Circle(cr, x, 66, 20);
        Metal(cr, body, x - 20, x + 20);
        cairo_fill(cr);
        Circle(cr, x, 66, 9);
        SetColor(cr, Alpha(led, 0.8));
        cairo_fill(cr);
      }
      RoundedRect(cr, 70, 62, 116, 108, 44);
      Metal(cr, body, 70, 186);
      cairo_fill(cr);
      RoundedRect(cr, 90, 92, 76, 50, 22);
      cairo_set_source_rgb(cr, 0.12, 0.12, 0.18);
      cairo_fill(cr);
      LedEyes(cr, 112, 8, led, 16);
      Ellipse(cr, C, 130, 8, 4);
      SetColor(cr, led);
      cairo_fill(cr);
      for (double x : {100.0, 156.0}) {
        Circle(cr, x, 152, 6);
        cairo_set_source_rgba(cr, 1, 0.5, 0.6, 0.5);
        cairo_fill(cr);
      }
      break;
    }
  }
  // Laid over whichever head was drawn, while the clip to the disc still holds.
  Gloss(
      cr, [](cairo_t* k) { Circle(k, C, 110, 70); }, 70, 40, 116, 100, 0.25);
  cairo_restore(cr);
  InnerShadow(cr, [](cairo_t* k) { Circle(k, C, C, 124); }, 5, 0, 3, {0, 0, 0, 0.3});
}

// The neutral pin avatar sits on the pin's head, so it is drawn as the head's own cap: a light
// disc that still takes a hint of the pin's colour, set in a soft white ring.
void DrawDefault(cairo_t* cr) {
  auto cap = [](cairo_t* k) { Circle(k, C, C, 118); };
  auto ring = [](cairo_t* k) {
    Circle(k, C, C, 118);
    cairo_new_sub_path(k);
    // The inner circle runs the opposite way round, so under cairo's default winding rule the two
    // cancel out inside it and the middle stays open.
    cairo_arc_negative(k, C, C, 92, 2 * kPi, 0);
    cairo_close_path(k);
  };
  auto dish = [](cairo_t* k) { Circle(k, C, C, 92); };
  SoftShadow(cr, cap, 4, 0, 4, {0, 0, 0, 0.3});
  ring(cr);
  SourceLinear(
      cr, 0, 10, 0, 246,
      {{0, {1, 1, 1, 0.98}}, {0.5, {0.96, 0.97, 0.99, 0.92}}, {1, {0.86, 0.89, 0.93, 0.9}}});
  cairo_fill(cr);
  dish(cr);
  // The alpha of 0.9 falling to 0.76 is what lets the colour underneath show through.
  SourceRadial(cr, 104, 100, 4, C, C, 96,
               {{0, {1, 1, 1, 0.9}}, {0.75, {0.97, 0.98, 1, 0.8}}, {1, {0.9, 0.93, 0.97, 0.76}}});
  cairo_fill(cr);
  // Sunk a little into the ring: shaded under its upper edge.
  InnerShadow(cr, dish, 5, 0, 6, {0.05, 0.08, 0.15, 0.4});
  // With a width of 3 the line covers radius 115 to 118, so it ends exactly at the edge of the
  // cap.
  Circle(cr, C, C, 116.5);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.15, 0.22);
  cairo_stroke(cr);
  // A soft highlight on the ring's upper left.
  cairo_new_sub_path(cr);
  // Radius 105 is the middle of the ring between 92 and 118, and the angles run from just above
  // the left side to just short of the top.
  cairo_arc(cr, C, C, 105, kPi * 1.05, kPi * 1.45);
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
}

// Draws a ring from radius 111 to 127 in the seat's colours. The middle stays transparent for the
// avatar, whose disc of radius 124 reaches 13 units under the ring and so leaves no gap.
void DrawFrame(cairo_t* cr, int seat) {
  SeatPalette p = Seat(seat);
  auto ring = [](cairo_t* k) {
    Circle(k, C, C, 127);
    cairo_new_sub_path(k);
    cairo_arc_negative(k, C, C, 111, 2 * kPi, 0);
    cairo_close_path(k);
  };
  SoftShadow(cr, ring, 2, 0, 1.5, {0, 0, 0, 0.35});
  ring(cr);
  SourceLinear(cr, 0, 0, 0, 256,
               {{0, Lighten(p.base, 0.4)}, {0.5, p.base}, {1, Darken(p.dark, 0.1)}});
  cairo_fill(cr);
  Bevel(cr, ring, 3, 0, 0, 256, 256, 0.6);
  // Halfway between the two edges of the ring, (111 + 127) / 2; the stars sit on the same circle.
  Circle(cr, C, C, 119);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    // Starts at the top, since y points down, and goes on clockwise to right, bottom and left.
    // Each star is also turned by its angle, so all four stand the same way towards the centre.
    double a = -kPi / 2 + i * kPi / 2;
    double x = C + 119 * std::cos(a), y = C + 119 * std::sin(a);
    RoundStarPath(cr, x, y, 9, 4, 4, a);
    SourceRadial(cr, x, y, 9, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFE27A)}});
    cairo_fill(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, C, C, 121, 1.1 * kPi, 1.45 * kPi);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
}

}  // namespace

// Adds one job for each of the twenty avatars and a single one for the four frames and the default
// picture. Nothing is drawn here: that happens when a job's run is called. The names listed in
// outputs must stay the same as those run writes.
void AddAvatars(std::vector<Job>& jobs) {
  for (int n = 1; n <= 20; ++n) {
    Job job{"Avatars", {"Avatars/" + std::to_string(n)}, false, nullptr};
    // n is captured by value, because the loop has moved on by the time the job runs.
    job.run = [n](const Output& out) {
      Canvas c(256, 256);
      // 1 to 16 are rows 0 to 15 of the people table, and 17 to 20 are robots 0 to 3.
      if (n <= 16) {
        DrawPerson(c.Cr(), People()[n - 1]);
      } else {
        DrawRobot(c.Cr(), n - 17);
      }
      out.Png("Avatars/" + std::to_string(n), c);
    };
    jobs.push_back(std::move(job));
  }
  Job frames{"Avatar frames", {}, false, nullptr};
  for (int seat = 1; seat <= 4; ++seat)
    frames.outputs.push_back("Sprites/AvatarFrames/" + std::to_string(seat));
  frames.outputs.push_back("Sprites/defaultAvatar");
  frames.run = [](const Output& out) {
    for (int seat = 1; seat <= 4; ++seat) {
      // A new canvas for each seat, so nothing of the previous frame remains in the transparent
      // middle.
      Canvas c(256, 256);
      DrawFrame(c.Cr(), seat);
      out.Png("Sprites/AvatarFrames/" + std::to_string(seat), c);
    }
    Canvas d(256, 256);
    DrawDefault(d.Cr());
    out.Png("Sprites/defaultAvatar", d);
  };
  jobs.push_back(std::move(frames));
}

}  // namespace assetgen
