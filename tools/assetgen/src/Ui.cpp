// Interface pieces: buttons, panel, toggles, arrows, sound buttons, the logo and the app icon.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

const Rgb kButtonBlue = Hex(0x2F80ED), kGreen = Hex(0x34C759), kGrey = Hex(0x9AA5B1);

// The icon function runs twice, once for the shadow and once for the fill, so it must build the
// same path on every call.
void WhiteIcon(cairo_t* cr, const PathFn& icon, double blur = 1.5) {
  SoftShadow(cr, icon, blur, 0, blur, {0, 0, 0, 0.35});
  icon(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// A stroked icon turned into a fill so that it gets the same shadow as the filled ones.
PathFn Stroked(std::function<void(cairo_t*)> path, double width) {
  // The path and width are captured by value, since the returned function outlives this call. It
  // leaves a path for the caller to fill and relies on cairo's default winding rule, under which
  // overlapping pieces merge.
  return [path, width](cairo_t* k) {
    cairo_save(k);
    cairo_new_path(k);
    path(k);
    cairo_set_line_width(k, width);
    cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
    // Cairo cannot turn a stroke into a path, so the stroke is approximated by round pens.
    cairo_path_t* flat = cairo_copy_path_flat(k);
    // The centre line has been copied out and must be cleared, or it would be filled along with
    // the outline. cairo_restore brings back the pen settings but not the path.
    cairo_new_path(k);
    cairo_restore(k);
    Pt last{0, 0};
    // The length in an element's header counts the header itself, so this step lands on the next
    // header. Flattening has already turned curves into lines, so moves and lines are what matter
    // here. The closing edge of a closed path gets no body, so icons should be given as open
    // strokes.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
      cairo_path_data_t* d = &flat->data[i];
      if (d->header.type == CAIRO_PATH_MOVE_TO) {
        last = {d[1].point.x, d[1].point.y};
      } else if (d->header.type == CAIRO_PATH_LINE_TO) {
        Pt p{d[1].point.x, d[1].point.y};
        double dx = p.x - last.x, dy = p.y - last.y, len = std::hypot(dx, dy);
        // A segment without length has no direction to divide by; the round pens alone then make a
        // dot.
        if (len > 1e-6) {
          // Same winding as the round pens, so overlaps add up instead of cancelling.
          double nx = dy / len * width / 2, ny = -dx / len * width / 2;
          PolygonPath(k, {{last.x + nx, last.y + ny},
                          {p.x + nx, p.y + ny},
                          {p.x - nx, p.y - ny},
                          {last.x - nx, last.y - ny}});
        }
        Circle(k, last.x, last.y, width / 2);
        Circle(k, p.x, p.y, width / 2);
        last = p;
      }
    }
    cairo_path_destroy(flat);
  };
}

void Speaker(cairo_t* k) {
  RoundPolygonPath(k, {{34, 42}, {46, 42}, {62, 28}, {62, 72}, {46, 58}, {34, 58}}, 3);
}

Canvas SoundButton(bool on) {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  // The 128-pixel round buttons share this scale, which gives them a 100-unit grid with the centre
  // at (50, 50).
  cairo_scale(cr, 1.28, 1.28);
  DrawRoundButton(cr, 50, 50, 44, on ? kButtonBlue : kGrey);
  WhiteIcon(cr, Speaker);
  if (on) {
    WhiteIcon(cr, Stroked(
                      [](cairo_t* k) {
                        // Starting a new sub-path stops cairo from joining the end of one arc to
                        // the start of the next with a straight line, which Stroked would turn
                        // into a visible bar.
                        cairo_new_sub_path(k);
                        cairo_arc(k, 60, 50, 12, -0.8, 0.8);
                        cairo_new_sub_path(k);
                        cairo_arc(k, 60, 50, 22, -0.8, 0.8);
                      },
                      5));
  } else {
    auto cross = Stroked(
        [](cairo_t* k) {
          cairo_move_to(k, 68, 40);
          cairo_line_to(k, 84, 60);
          cairo_move_to(k, 84, 40);
          cairo_line_to(k, 68, 60);
        },
        6);
    // The cross is red, so the steps of WhiteIcon are repeated here with another colour.
    SoftShadow(cr, cross, 1.5, 0, 1.5, {0, 0, 0, 0.35});
    cross(cr);
    SetColor(cr, Hex(0xFF5A52));
    cairo_fill(cr);
  }
  return c;
}

Canvas Button() {
  // 9-slice friendly: 40 px corners, and nothing varies along x in the middle.
  Canvas c(256, 112);
  cairo_t* cr = c.Cr();
  auto body = [](cairo_t* k) { RoundedRect(k, 6, 4, 244, 96, 40); };
  SoftShadow(cr, body, 3, 0, 5, {0, 0, 0, 0.4});
  // The same shape six pixels lower, in a darker green. The face drawn next ends at y = 100 and
  // leaves this one showing down to 106 as the button's thick edge.
  RoundedRect(cr, 6, 10, 244, 96, 40);
  SetColor(cr, Darken(kGreen, 0.35));
  cairo_fill(cr);
  body(cr);
  // The gradients here run straight down, which is what keeps the middle stretchable.
  SourceLinear(cr, 0, 4, 0, 100,
               {{0, Lighten(kGreen, 0.35)}, {0.5, kGreen}, {1, Darken(kGreen, 0.12)}});
  cairo_fill(cr);
  RoundedRect(cr, 16, 10, 224, 40, 20);
  SourceLinear(cr, 0, 10, 0, 50, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0.08}}});
  cairo_fill(cr);
  // Filling consumed the path, so the face is built again for its outline.
  body(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Alpha(Darken(kGreen, 0.4), 0.6));
  cairo_stroke(cr);
  return c;
}

Canvas Panel() {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  auto body = [](cairo_t* k) { RoundedRect(k, 8, 6, 240, 240, 36); };
  SoftShadow(cr, body, 4, 0, 5, {0, 0, 0, 0.45});
  body(cr);
  SourceLinear(cr, 0, 6, 0, 246, {{0, Hex(0x3D8EF0)}, {1, Hex(0x1F5FBF)}});
  cairo_fill(cr);
  // The pale sheet lies 10 pixels inside the blue body on all four sides, which leaves an even
  // frame.
  auto inner = [](cairo_t* k) { RoundedRect(k, 18, 16, 220, 220, 28); };
  inner(cr);
  SourceLinear(cr, 0, 16, 0, 236, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE8F0FA)}});
  cairo_fill(cr);
  // Comes after the fill so that it darkens the sheet's rim and makes the sheet look sunk into the
  // frame.
  InnerShadow(cr, inner, 3, 0, 2, {0.05, 0.2, 0.5, 0.35});
  RoundedRect(cr, 12, 9, 232, 30, 24);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.0);
  cairo_fill(cr);
  Bevel(cr, body, 2.5, 0, 6, 0, 246, 0.5);
  return c;
}

// Drawn on a 128 x 72 grid; `scale` makes the larger switches of the options rows.
Canvas Toggle(bool on, double scale = 1.0) {
  // Rounded to whole pixels: a scale of 1.75 gives 224 x 126.
  Canvas c(static_cast<int>(std::lround(128 * scale)), static_cast<int>(std::lround(72 * scale)));
  cairo_t* cr = c.Cr();
  cairo_scale(cr, scale, scale);
  auto track = [](cairo_t* k) { RoundedRect(k, 6, 8, 116, 56, 28); };
  SoftShadow(cr, track, 2, 0, 2, {0, 0, 0, 0.3});
  track(cr);
  Rgb col = on ? kGreen : Hex(0xC5CDD5);
  // Darker at the top and lighter below, the reverse of the raised knob, so the track looks
  // hollow.
  SourceLinear(cr, 0, 8, 0, 64, {{0, Darken(col, 0.15)}, {1, Lighten(col, 0.15)}});
  cairo_fill(cr);
  InnerShadow(cr, track, 2.5, 0, 3, {0, 0, 0, 0.35});
  // These are the centres of the track's round ends: 6 + 28 = 34 and 122 - 28 = 94. The knob's
  // radius of 24 leaves a margin of 4 inside them.
  double kx = on ? 94 : 34;
  auto knob = [kx](cairo_t* k) { Circle(k, kx, 36, 24); };
  SoftShadow(cr, knob, 2.5, 0, 3, {0, 0, 0, 0.4});
  knob(cr);
  SourceLinear(cr, 0, 12, 0, 60, {{0, Hex(0xFFFFFF)}, {1, Hex(0xDDE3EA)}});
  cairo_fill(cr);
  // The mark fills the side the knob has left free: a tick on the left when on, a ring on the
  // right when off. The state can thus be read without colour.
  if (on) {
    WhiteIcon(cr,
              Stroked(
                  [](cairo_t* k) {
                    cairo_move_to(k, 24, 36);
                    cairo_line_to(k, 32, 44);
                    cairo_line_to(k, 46, 28);
                  },
                  5),
              1);
  } else {
    cairo_new_path(cr);
    Circle(cr, 94, 36, 9);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
  }
  return c;
}

Canvas ArrowButton(bool right) {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  cairo_scale(cr, 1.28, 1.28);
  DrawRoundButton(cr, 50, 50, 44, Hex(0xFF9F1C));
  // Mirrors the arrow about x = 50: the tip is at 74 for right and at 26 for left. The shapes
  // match exactly, while the button's own light and shadow are not flipped.
  double s = right ? 1 : -1;
  WhiteIcon(cr, [s](cairo_t* k) {
    RoundPolygonPath(k,
                     {{50 + s * 24, 50},
                      {50 - s * 6, 24},
                      {50 - s * 6, 38},
                      {50 - s * 22, 38},
                      {50 - s * 22, 62},
                      {50 - s * 6, 62},
                      {50 - s * 6, 76}},
                     3);
  });
  return c;
}

Canvas BackButton() {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  cairo_scale(cr, 1.28, 1.28);
  DrawRoundButton(cr, 50, 50, 44, Hex(0xE5484D));
  WhiteIcon(cr, Stroked(
                    [](cairo_t* k) {
                      cairo_move_to(k, 36, 44);
                      cairo_line_to(k, 58, 44);
                      cairo_curve_to(k, 76, 44, 76, 70, 58, 70);
                      cairo_line_to(k, 46, 70);
                    },
                    8));
  // Drawn after the curved shaft so that it covers the shaft's round cap. The cap begins at x =
  // 32, where the head is already wider than the line.
  WhiteIcon(cr, [](cairo_t* k) { RoundPolygonPath(k, {{24, 44}, {42, 28}, {42, 60}}, 3); });
  return c;
}

Canvas Check() {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  cairo_scale(cr, 1.28, 1.28);
  DrawRoundButton(cr, 50, 50, 44, kGreen);
  WhiteIcon(cr, Stroked(
                    [](cairo_t* k) {
                      cairo_move_to(k, 30, 52);
                      cairo_line_to(k, 44, 66);
                      cairo_line_to(k, 72, 36);
                    },
                    11));
  return c;
}

Canvas Logo() {
  Canvas c(1024, 384);
  cairo_t* cr = c.Cr();
  // The i is dotless: the die is its dot.
  const std::vector<std::string> word = {"B", "r", "\u0131", "s", "q", "u", "e", "l"};
  const uint32_t colours[4] = {0x2F80ED, 0xE53935, 0x2EB350, 0xF8C21C};
  // Measuring needs the same face and size that `letters` sets, or the spacing would not fit the
  // glyphs. `letters` sets them again because it may be handed another context.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 190);
  std::vector<double> advance;
  double total = 0;
  for (const std::string& s : word) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Four units less than the natural advance pulls the letters together, and `total` shrinks
    // with it so the word stays centred on x = 512.
    advance.push_back(e.x_advance - 4);
    total += e.x_advance - 4;
  }
  // Builds the path of the whole word or of the single letter `only`. The pen position moves on
  // for skipped letters too, so a letter drawn alone lands exactly where it sits in the word.
  auto letters = [&](cairo_t* k, bool all, size_t only) {
    double x = 512 - total / 2;
    for (size_t i = 0; i < word.size(); ++i) {
      if (all || i == only) {
        cairo_save(k);
        // Letters at even positions sit 8 lower and lean left; those at odd positions sit 8 higher
        // and lean right.
        double bob = (i % 2 ? -8 : 8);
        cairo_translate(k, x + advance[i] / 2, 230 + bob);
        cairo_rotate(k, (i % 2 ? 0.06 : -0.06));
        cairo_select_font_face(k, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(k, 190);
        // The extra 2 restores half of the 4 taken from the advance, so the glyph turns about the
        // middle of its natural width.
        cairo_move_to(k, -advance[i] / 2 - 2, 0);
        cairo_text_path(k, word[i].c_str());
        cairo_restore(k);
      }
      x += advance[i];
    }
  };
  auto outline = [&](cairo_t* k) {
    letters(k, true, 0);
    cairo_save(k);
    cairo_set_line_width(k, 34);
    cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
    cairo_restore(k);
  };
  // The dark outer outline: stroke widened letters into a mask by drawing them fat.
  SoftShadow(cr, outline, 10, 0, 14, {0, 0, 0, 0.45});
  // A stroke is centred on the outline: width 34 reaches 17 outwards and the white 18 covers the
  // inner 9, leaving a dark band of 8. Both strokes are finished for the whole word before the
  // first colour fill, so an outline cannot cover a neighbour's face.
  letters(cr, true, 0);
  cairo_set_line_width(cr, 34);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Hex(0x1B2A4A));
  cairo_stroke(cr);
  letters(cr, true, 0);
  cairo_set_line_width(cr, 18);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
  for (size_t i = 0; i < word.size(); ++i) {
    Rgb col = Hex(colours[i % 4]);
    letters(cr, false, i);
    // `letters` has undone its transforms, so the gradient is in canvas coordinates and the light
    // falls at the same height across the word.
    SourceLinear(cr, 0, 90, 0, 250, {{0, Lighten(col, 0.45)}, {0.5, col}, {1, Darken(col, 0.25)}});
    cairo_fill(cr);
  }
  cairo_save(cr);
  // The word becomes a clip, so the pale band brightens the letter faces and not their outlines.
  // The restore lifts the clip before the die is drawn.
  letters(cr, true, 0);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 60, 1024, 110);
  SourceLinear(cr, 0, 60, 0, 170, {{0, {1, 1, 1, 0.5}}, {1, {1, 1, 1, 0.05}}});
  cairo_fill(cr);
  cairo_restore(cr);
  // A die dotting the i.
  DrawDieCube(cr, 1, 512 - total / 2 + advance[0] + advance[1] + advance[2] / 2 + 4, 78, 32, -0.45,
              0.6, 0.2);
  return c;
}

Canvas AppIcon() {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  auto tile = [](cairo_t* k) { RoundedRect(k, 8, 8, 240, 240, 56); };
  SoftShadow(cr, tile, 3, 0, 3, {0, 0, 0, 0.35});
  tile(cr);
  SourceRadial(cr, 100, 70, 10, 128, 128, 200,
               {{0, Hex(0x63B3FF)}, {0.6, Hex(0x2F6FE0)}, {1, Hex(0x1B3C9E)}});
  cairo_fill(cr);
  cairo_save(cr);
  tile(cr);
  cairo_clip(cr);
  // Six wedges of 30 degrees with equal gaps. Their radius of 260 reaches past the tile's corners
  // and the clip trims them to its shape.
  for (int i = 0; i < 12; i += 2) {
    cairo_move_to(cr, 128, 128);
    cairo_arc(cr, 128, 128, 260, i * kPi / 6, (i + 1) * kPi / 6);
    cairo_close_path(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_fill(cr);
  const Pt spots[4] = {{52, 150}, {52, 52}, {150, 52}, {150, 150}};
  for (int s = 1; s <= 4; ++s) {
    // The offset of 27 places the centres at 79 and 177, each 49 from the middle of the tile.
    Circle(cr, spots[s - 1].x + 27, spots[s - 1].y + 27, 22);
    SetColor(cr, Alpha(Seat(s).base, 0.9));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 24, 96);
  DrawPin(cr, 1, 2, 96);
  cairo_restore(cr);
  // Comes after the pawn so that it lies in front where they meet; the gloss is last and covers
  // both.
  DrawDieCube(cr, 1, 150, 132, 42, -0.5, 0.62, 0.1);
  Gloss(cr, tile, 8, 8, 240, 200, 0.28);
  return c;
}

}  // namespace

// Sizes and offsets follow `r`, so the look holds at other sizes. The darker disc sits 8% lower,
// 3.52 units for r = 44, and shows as a rim under the face. Being outside the anonymous namespace,
// this function can be linked from other sources.
void DrawRoundButton(cairo_t* cr, double cx, double cy, double r, Rgb color) {
  auto disc = [=](cairo_t* k) { Circle(k, cx, cy, r); };
  SoftShadow(cr, disc, r * 0.07, 0, r * 0.08, {0, 0, 0, 0.4});
  Circle(cr, cx, cy + r * 0.08, r);
  SetColor(cr, Darken(color, 0.35));
  cairo_fill(cr);
  disc(cr);
  SourceLinear(cr, 0, cy - r, 0, cy + r,
               {{0, Lighten(color, 0.35)}, {0.55, color}, {1, Darken(color, 0.15)}});
  cairo_fill(cr);
  Bevel(cr, disc, r * 0.06, cx - r, cy - r, cx + r, cy + r, 0.45);
  Gloss(cr, disc, cx - r, cy - r, 2 * r, 2 * r, 0.4);
}

// The names declared in a job must match those its run function writes, though the order may
// differ, as it does for the switches. The logo and icon form a job of their own.
void AddUi(std::vector<Job>& jobs) {
  Job ui{"Interface",
         {"Sprites/soundOn", "Sprites/soundOff", "Sprites/button", "Sprites/panel",
          "Sprites/toggleOn", "Sprites/toggleOff", "Sprites/arrowLeft", "Sprites/arrowRight",
          "Sprites/back", "Sprites/check", "Sprites/switchOn", "Sprites/switchOff"},
         false,
         nullptr};
  ui.run = [](const Output& out) {
    out.Png("Sprites/soundOn", SoundButton(true));
    out.Png("Sprites/soundOff", SoundButton(false));
    out.Png("Sprites/button", Button());
    out.Png("Sprites/panel", Panel());
    out.Png("Sprites/toggleOn", Toggle(true));
    out.Png("Sprites/toggleOff", Toggle(false));
    // The seat toggles are small; a labelled option row needs the switch crisp at 3x.
    out.Png("Sprites/switchOn", Toggle(true, 1.75));
    out.Png("Sprites/switchOff", Toggle(false, 1.75));
    out.Png("Sprites/arrowLeft", ArrowButton(false));
    out.Png("Sprites/arrowRight", ArrowButton(true));
    out.Png("Sprites/back", BackButton());
    out.Png("Sprites/check", Check());
  };
  jobs.push_back(std::move(ui));
  Job brand{"Logo", {"Sprites/logo", "Sprites/icon"}, false, nullptr};
  brand.run = [](const Output& out) {
    out.Png("Sprites/logo", Logo());
    out.Png("Sprites/icon", AppIcon());
  };
  jobs.push_back(std::move(brand));
}

}  // namespace assetgen
