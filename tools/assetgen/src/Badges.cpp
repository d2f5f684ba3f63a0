// Badges and icons: coin, trophy, crown, star, bolt, home marker, places and the cycling icons.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Draws badge and icon artwork with cairo and registers the jobs that write it out as PNGs. The
// drawing code works in a 100-unit square, which InBox scales to the pixel size asked for. Shapes
// are mostly small lambdas that only add a path, so one outline can serve the shadow, the fill and
// the gloss. Painting runs from back to front, so the order of the blocks decides what covers
// what. AddBadges ties it together: it builds two jobs, each with a list of output names and a
// callback that paints a canvas per name.
const Rgb kGold = Hex(0xF7C531), kGoldLight = Hex(0xFFF1A8), kGoldDark = Hex(0xB9770E);

// Only sets the source; the caller still has to fill or stroke. y0 and y1 are absolute
// coordinates, so they should span the shape being painted, or the gradient will not line up with
// it.
void GoldFill(cairo_t* cr, double y0, double y1) {
  SourceLinear(cr, 0, y0, 0, y1,
               {{0, kGoldLight}, {0.45, kGold}, {0.8, Hex(0xE9A21B)}, {1, kGoldDark}});
}

// Runs `draw` in a 100 x 100 unit box scaled to `size`.
template <typename F>
void InBox(cairo_t* cr, double size, F draw) {
  // The save and restore pair keeps the scale from leaking into later drawing. With size 128 the
  // factor is 1.28, so the centre 50 lands on pixel 64.
  cairo_save(cr);
  cairo_scale(cr, size / 100.0, size / 100.0);
  draw();
  cairo_restore(cr);
}

// Maps fractions of the box to coordinates, so the crown stretches to any w and h. The three tips
// sit at u 0.02, 0.5 and 0.98, and Crown repeats those numbers to place its balls.
void CrownShape(cairo_t* k, double x, double y, double w, double h) {
  auto X = [&](double u) { return x + u * w; };
  auto Y = [&](double v) { return y + v * h; };
  RoundPolygonPath(k,
                   {{X(0.02), Y(0.22)},
                    {X(0.28), Y(0.52)},
                    {X(0.5), Y(0.0)},
                    {X(0.72), Y(0.52)},
                    {X(0.98), Y(0.22)},
                    {X(0.88), Y(1.0)},
                    {X(0.12), Y(1.0)}},
                   w * 0.03);
}

void Crown(cairo_t* cr, double x, double y, double w, double h) {
  auto shape = [=](cairo_t* k) { CrownShape(k, x, y, w, h); };
  SoftShadow(cr, shape, w * 0.03, 0, w * 0.04, {0, 0, 0, 0.4});
  // Adds the path afresh, because cairo_fill consumes the current path and the shape is needed
  // again for the later effects.
  shape(cr);
  GoldFill(cr, y, y + h);
  cairo_fill(cr);
  Bevel(cr, shape, w * 0.025, x, y, x + w, y + h, 0.6);
  RoundedRect(cr, x + w * 0.12, y + h * 0.76, w * 0.76, h * 0.24, h * 0.06);
  SourceLinear(cr, 0, y + h * 0.76, 0, y + h, {{0, Hex(0xFFD54F)}, {1, Hex(0xC88A12)}});
  cairo_fill(cr);
  for (double u : {0.02, 0.5, 0.98}) {
    // The middle tip is at the top of the box and the outer two are 0.22 of the height lower. The
    // exact comparison with 0.5 works because u comes from the same literal.
    double cx = x + u * w, cy = y + (u == 0.5 ? 0.0 : 0.22) * h;
    Circle(cr, cx, cy, w * 0.06);
    SourceRadial(cr, cx - w * 0.02, cy - w * 0.02, w * 0.06, {{0, Hex(0xFFFFFF)}, {1, kGold}});
    cairo_fill(cr);
  }
  const uint32_t jewels[3] = {0xE53935, 0x2F80ED, 0x2EB350};
  for (int i = 0; i < 3; ++i) {
    // Jewels fall at 0.3, 0.5 and 0.7 of the width. The height 0.88 is the middle of the band,
    // which runs from 0.76 to 1.
    double cx = x + w * (0.3 + i * 0.2), cy = y + h * 0.88;
    Circle(cr, cx, cy, w * 0.05);
    SourceRadial(cr, cx - w * 0.015, cy - w * 0.015, w * 0.05,
                 {{0, Lighten(Hex(jewels[i]), 0.6)}, {1, Hex(jewels[i])}});
    cairo_fill(cr);
  }
  Gloss(cr, shape, x, y, w, h, 0.3);
}

// place must be 1 to 4, since it indexes both colour tables as place - 1. Must be called inside
// InBox because the coordinates are fixed 100-unit values.
void Medal(cairo_t* cr, int place) {
  const uint32_t metals[4][3] = {{0xFFF1A8, 0xF7C531, 0xB9770E},
                                 {0xFFFFFF, 0xC9D1DA, 0x7E8A97},
                                 {0xFFD7B0, 0xD58A4A, 0x8A4E22},
                                 {0xC8E3FF, 0x6E9BD0, 0x375C8C}};
  const uint32_t ribbons[4] = {0xE53935, 0x2F80ED, 0x2EB350, 0x8E99A8};
  Rgb ribbon = Hex(ribbons[place - 1]);
  // side mirrors one ribbon tail about x = 50: the offset 26 gives x 24 on the left and 76 on the
  // right. The tails go first so that the disc, which reaches down to y 84, covers their upper
  // part and leaves the ends showing.
  for (double side : {-1.0, 1.0}) {
    PolygonPath(cr, {{50 + side * 4, 50},
                     {50 + side * 26, 58},
                     {50 + side * 30, 96},
                     {50 + side * 20, 88},
                     {50 + side * 12, 96}});
    SourceLinear(cr, 0, 50, 0, 96, {{0, Lighten(ribbon, 0.2)}, {1, Darken(ribbon, 0.2)}});
    cairo_fill(cr);
  }
  auto disc = [](cairo_t* k) { Circle(k, 50, 50, 34); };
  SoftShadow(cr, disc, 2.5, 0, 3, {0, 0, 0, 0.4});
  disc(cr);
  SourceLinear(cr, 0, 16, 0, 84,
               {{0, Hex(metals[place - 1][0])},
                {0.5, Hex(metals[place - 1][1])},
                {1, Hex(metals[place - 1][2])}});
  cairo_fill(cr);
  Circle(cr, 50, 50, 27);
  // The metal colours run dark to light here, the reverse of the disc, which makes the ring look
  // sunken. The next circle is 2.5 units smaller, so only a thin rim of this one stays visible.
  SourceLinear(cr, 0, 23, 0, 77, {{0, Hex(metals[place - 1][2])}, {1, Hex(metals[place - 1][0])}});
  cairo_fill(cr);
  Circle(cr, 50, 50, 24.5);
  SourceLinear(cr, 0, 26, 0, 74, {{0, Hex(metals[place - 1][0])}, {1, Hex(metals[place - 1][1])}});
  cairo_fill(cr);
  auto number = [place](cairo_t* k) { TextPath(k, std::to_string(place), 50, 51, 34, true); };
  SoftShadow(cr, number, 1, 0, 1.5, {0, 0, 0, 0.35});
  number(cr);
  SetColor(cr, Darken(Hex(metals[place - 1][2]), 0.25));
  cairo_fill(cr);
  Gloss(cr, disc, 16, 16, 68, 68, 0.4);
  // Drawn last so it sits over the disc and its gloss. The crown box ends at y 22 and the disc
  // starts at y 16, so they overlap by 6 units.
  if (place == 1) Crown(cr, 32, 2, 36, 20);
}

void Home(cairo_t* cr) {
  // This silhouette is used only for the shadow; the visible house is built from the separate
  // parts below.
  auto house = [](cairo_t* k) {
    RoundPolygonPath(k, {{50, 10}, {92, 46}, {82, 46}, {82, 88}, {18, 88}, {18, 46}, {8, 46}}, 3);
  };
  SoftShadow(cr, house, 3, 1, 4, {0, 0, 0, 0.4});
  // The chimney comes before the roof, so the roof band covers it where they cross.
  RoundedRect(cr, 66, 16, 10, 22, 2);
  SourceLinear(cr, 66, 0, 76, 0, {{0, Hex(0xB0503A)}, {1, Hex(0x7A2E22)}});
  cairo_fill(cr);
  RoundedRect(cr, 20, 42, 60, 46, 4);
  SourceLinear(cr, 0, 42, 0, 88, {{0, Hex(0xFFF8E6)}, {1, Hex(0xEBD9B4)}});
  cairo_fill(cr);
  // Painted after the walls to hide their top corners: at x 20 the band spans roughly y 34 to 47,
  // across the wall top at 42.
  RoundPolygonPath(cr, {{50, 8}, {96, 48}, {88, 54}, {50, 22}, {12, 54}, {4, 48}}, 3);
  SourceLinear(cr, 0, 8, 0, 54, {{0, Hex(0xFF7A6B)}, {1, Hex(0xC62828)}});
  cairo_fill(cr);
  RoundedRect(cr, 42, 60, 18, 28, 4);
  SourceLinear(cr, 0, 60, 0, 88, {{0, Hex(0x8D5A34)}, {1, Hex(0x5D3A1F)}});
  cairo_fill(cr);
  Circle(cr, 56, 75, 1.8);
  SetColor(cr, kGold);
  cairo_fill(cr);
  RoundedRect(cr, 26, 52, 12, 12, 2);
  SourceLinear(cr, 26, 52, 38, 64, {{0, Hex(0xBFE8FF)}, {1, Hex(0x4FA8E8)}});
  cairo_fill(cr);
  RoundedRect(cr, 64, 52, 12, 12, 2);
  SourceLinear(cr, 64, 52, 76, 64, {{0, Hex(0xBFE8FF)}, {1, Hex(0x4FA8E8)}});
  cairo_fill(cr);
}

}  // namespace

void DrawCoin(cairo_t* cr, double size) {
  InBox(cr, size, [&] {
    // The shadow and the dark disc are centred 4 units below the face, so a crescent of dark gold
    // shows under it as the coin's thickness.
    SoftShadow(cr, [](cairo_t* k) { Circle(k, 50, 54, 42); }, 2.5, 0, 3, {0, 0, 0, 0.4});
    Circle(cr, 50, 54, 42);
    SetColor(cr, kGoldDark);
    cairo_fill(cr);
    auto face = [](cairo_t* k) { Circle(k, 50, 50, 42); };
    face(cr);
    SourceRadial(cr, 38, 34, 4, 50, 50, 46, {{0, kGoldLight}, {0.6, kGold}, {1, Hex(0xD98E10)}});
    cairo_fill(cr);
    Circle(cr, 50, 50, 33);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Alpha(kGoldDark, 0.7));
    cairo_stroke(cr);
    // A pale ring 1.2 units below the dark one gives the groove a lit lower edge, so it looks
    // engraved.
    Circle(cr, 50, 51.2, 33);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.7);
    cairo_stroke(cr);
    auto star = [](cairo_t* k) { RoundStarPath(k, 50, 51, 21, 9.5, 5); };
    SoftShadow(cr, star, 1, 0.8, 1.5, {0.5, 0.3, 0, 0.5});
    star(cr);
    SourceLinear(cr, 0, 30, 0, 72, {{0, Hex(0xFFF6C8)}, {1, Hex(0xF2B32A)}});
    cairo_fill(cr);
    // The clip keeps the diagonal shine inside the face. The restore has to follow, or the clip
    // would also limit what is drawn next.
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    PolygonPath(cr, {{20, 90}, {36, 90}, {84, 10}, {68, 10}});
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    Gloss(cr, face, 8, 8, 84, 84, 0.3);
  });
}

void DrawTrophy(cairo_t* cr, double size) {
  InBox(cr, size, [&] {
    // Joins base, foot, stem and cup in one path so they cast a single shadow. The cup outline is
    // repeated in the cup lambda below, so a change to one needs the same change in the other.
    auto all = [](cairo_t* k) {
      RoundedRect(k, 28, 80, 44, 14, 3);
      RoundedRect(k, 34, 70, 32, 12, 3);
      cairo_rectangle(k, 44, 54, 12, 18);
      cairo_move_to(k, 22, 10);
      cairo_line_to(k, 78, 10);
      cairo_curve_to(k, 78, 42, 66, 58, 50, 58);
      cairo_curve_to(k, 34, 58, 22, 42, 22, 10);
      cairo_close_path(k);
    };
    SoftShadow(cr, all, 3, 1, 4, {0, 0, 0, 0.4});
    cairo_set_line_width(cr, 6);
    for (double side : {-1.0, 1.0}) {
      // Drops any current point; otherwise cairo would join it to the start of the arc with a
      // straight line.
      cairo_new_sub_path(cr);
      if (side < 0) {
        // Runs from 270 down to 90 degrees through 180, so the handle bulges left. The other
        // branch passes through 0 and bulges right.
        cairo_arc_negative(cr, 22, 26, 12, kPi * 1.5, kPi * 0.5);
      } else {
        cairo_arc(cr, 78, 26, 12, -kPi * 0.5, kPi * 0.5);
      }
      GoldFill(cr, 12, 40);
      cairo_stroke(cr);
    }
    RoundedRect(cr, 28, 80, 44, 14, 3);
    SourceLinear(cr, 0, 80, 0, 94, {{0, Hex(0x6D4C41)}, {1, Hex(0x3E2723)}});
    cairo_fill(cr);
    RoundedRect(cr, 38, 84, 24, 6, 1.5);
    SetColor(cr, kGold);
    cairo_fill(cr);
    RoundedRect(cr, 34, 70, 32, 12, 3);
    GoldFill(cr, 70, 82);
    cairo_fill(cr);
    // The stem overlaps the foot by 2 units and the cup by 4, so no gap shows. The cup is painted
    // later and hides the top end.
    cairo_rectangle(cr, 44, 54, 12, 18);
    SourceLinear(cr, 44, 0, 56, 0, {{0, kGoldDark}, {0.4, kGoldLight}, {1, kGoldDark}});
    cairo_fill(cr);
    auto cup = [](cairo_t* k) {
      cairo_move_to(k, 22, 10);
      cairo_line_to(k, 78, 10);
      cairo_curve_to(k, 78, 42, 66, 58, 50, 58);
      cairo_curve_to(k, 34, 58, 22, 42, 22, 10);
      cairo_close_path(k);
    };
    cup(cr);
    SourceLinear(cr, 22, 0, 78, 0,
                 {{0, Hex(0xE9A21B)}, {0.3, kGoldLight}, {0.55, kGold}, {1, kGoldDark}});
    cairo_fill(cr);
    // The ellipse is centred on the rim line at y 10, and its radius of 28 matches the cup's width
    // from 22 to 78, so it looks like the open mouth.
    Ellipse(cr, 50, 10, 28, 4);
    SetColor(cr, Hex(0xC8860E));
    cairo_fill(cr);
    auto star = [](cairo_t* k) { RoundStarPath(k, 50, 30, 11, 5, 5); };
    SoftShadow(cr, star, 0.8, 0.5, 1, {0.5, 0.3, 0, 0.5});
    star(cr);
    cairo_set_source_rgb(cr, 1, 0.98, 0.85);
    cairo_fill(cr);
    Gloss(cr, cup, 22, 10, 40, 48, 0.35);
  });
}

void DrawCrown(cairo_t* cr, double size) {
  InBox(cr, size, [&] { Crown(cr, 8, 18, 84, 64); });
}

void DrawStarBadge(cairo_t* cr, double size) {
  InBox(cr, size, [&] {
    auto star = [](cairo_t* k) { RoundStarPath(k, 50, 53, 44, 20, 5); };
    SoftShadow(cr, star, 2.5, 0, 3.5, {0, 0, 0, 0.4});
    star(cr);
    SourceRadial(cr, 40, 36, 3, 50, 52, 48,
                 {{0, Hex(0xFFF7C2)}, {0.5, Hex(0xFFD233)}, {1, Hex(0xF29D0C)}});
    cairo_fill(cr);
    Bevel(cr, star, 2.5, 6, 9, 94, 97, 0.6);
    Gloss(cr, star, 6, 9, 88, 80, 0.35);
  });
}

void DrawBoltBadge(cairo_t* cr, double size) {
  InBox(cr, size, [&] {
    auto bolt = [](cairo_t* k) { BoltPath(k, 50, 50, 88); };
    Glow(cr, bolt, 5, {1, 0.85, 0.2, 0.7});
    SoftShadow(cr, bolt, 2, 1, 3, {0, 0, 0, 0.4});
    bolt(cr);
    SourceLinear(cr, 0, 6, 0, 94, {{0, Hex(0xFFF59D)}, {0.5, Hex(0xFFCA28)}, {1, Hex(0xF57C00)}});
    cairo_fill(cr);
    // The fill consumed the path, so it is built again for the white outline.
    bolt(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    Bevel(cr, bolt, 2, 20, 6, 80, 94, 0.5);
  });
}

void AddBadges(std::vector<Job>& jobs) {
  // The outputs list and the names passed to out.Png in the callback are written separately and
  // must be kept the same. The callback is set before the job is moved into jobs.
  Job badges{"Badges",
             {"Sprites/home", "Sprites/crown", "Sprites/trophy", "Sprites/coin"},
             false,
             nullptr};
  for (int p = 1; p <= 4; ++p) badges.outputs.push_back("Sprites/Places/" + std::to_string(p));
  badges.run = [](const Output& out) {
    Canvas home(128, 128);
    // Home and Medal do not scale themselves, so they need InBox here, while the public Draw
    // functions call it on their own.
    InBox(home.Cr(), 128, [&] { Home(home.Cr()); });
    out.Png("Sprites/home", home);
    Canvas crown(256, 256);
    DrawCrown(crown.Cr(), 256);
    out.Png("Sprites/crown", crown);
    Canvas trophy(256, 256);
    DrawTrophy(trophy.Cr(), 256);
    out.Png("Sprites/trophy", trophy);
    Canvas coin(128, 128);
    DrawCoin(coin.Cr(), 128);
    out.Png("Sprites/coin", coin);
    for (int p = 1; p <= 4; ++p) {
      Canvas medal(160, 160);
      InBox(medal.Cr(), 160, [&] { Medal(medal.Cr(), p); });
      out.Png("Sprites/Places/" + std::to_string(p), medal);
    }
  };
  jobs.push_back(std::move(badges));

  Job icons{"Icons", {}, false, nullptr};
  for (int i = 1; i <= 8; ++i) icons.outputs.push_back("Sprites/Icons/" + std::to_string(i));
  icons.run = [](const Output& out) {
    for (int i = 1; i <= 8; ++i) {
      // A fresh canvas per icon means the translations and rotations in the cases below need no
      // undoing.
      Canvas c(128, 128);
      cairo_t* cr = c.Cr();
      switch (i) {
        case 1:
          DrawDieCube(cr, 2, 64, 60, 32, -0.5, 0.62, 0.05);
          break;
        case 2:
          cairo_translate(cr, 8, 6);
          DrawPin(cr, 1, 1, 112);
          break;
        case 3:
          // Moves the origin to the canvas centre, turns, then steps back half of 96, so the board
          // rotates about its own middle.
          cairo_translate(cr, 64, 64);
          cairo_rotate(cr, -0.14);
          cairo_translate(cr, -48, -48);
          SoftShadow(cr, [](cairo_t* k) { RoundedRect(k, 0, 0, 96, 96, 5); }, 3, 2, 4,
                     {0, 0, 0, 0.4});
          DrawBoard(cr, 1, 96);
          break;
        // The braces are needed because later case labels may not jump past the initialisation of
        // card.
        case 4: {
          cairo_translate(cr, 64, 64);
          cairo_rotate(cr, 0.12);
          auto card = [](cairo_t* k) { RoundedRect(k, -38, -54, 76, 108, 10); };
          SoftShadow(cr, card, 3, 2, 4, {0, 0, 0, 0.4});
          card(cr);
          cairo_set_source_rgb(cr, 1, 1, 1);
          cairo_fill(cr);
          cairo_save(cr);
          // Clips to an area 6 units inside the card, then moves the origin to its top-left corner
          // so the 64 by 96 artwork fills it and leaves a white border.
          RoundedRect(cr, -32, -48, 64, 96, 6);
          cairo_clip(cr);
          cairo_translate(cr, -32, -48);
          DrawClub(cr, 14, 64, 96);
          cairo_restore(cr);
          break;
        }
        case 5:
          DrawBoltBadge(cr, 128);
          break;
        case 6:
          DrawTrophy(cr, 128);
          break;
        case 7:
          DrawCoin(cr, 128);
          break;
        // Reached only for i = 8, as the loop stops there. Raising the count without adding a case
        // would repeat the star.
        default:
          DrawStarBadge(cr, 128);
          break;
      }
      out.Png("Sprites/Icons/" + std::to_string(i), c);
    }
  };
  jobs.push_back(std::move(icons));
}

}  // namespace assetgen
