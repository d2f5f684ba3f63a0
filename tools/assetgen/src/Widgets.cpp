// Panel widgets: the slider parts, the question dialog, the turn marker and the menu backdrop.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "BoardGrid.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

const Rgb kBlue = Hex(0x2F80ED), kNavy = Hex(0x1B2A4A);

// The slider bar: 128 x 56 with straight sides between rows 24 and 32, so that it slices with
// 32-pixel ends and 26-pixel caps. Shading varies only across the bar, never along it.
void Bar(cairo_t* k) {
  RoundedRect(k, 4, 4, 120, 48, 20);
}

Canvas SliderTrack() {
  Canvas c(128, 56);
  cairo_t* cr = c.Cr();
  Bar(cr);
  SourceLinear(cr, 0, 4, 0, 52, {{0, Hex(0xBAC6D4)}, {1, Hex(0xDDE4EC)}});
  cairo_fill(cr);
  InnerShadow(cr, Bar, 2.2, 0, 2.5, Alpha(kNavy, 0.4));
  Bar(cr);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Alpha(kNavy, 0.18));
  cairo_stroke(cr);
  return c;
}

Canvas SliderFill() {
  Canvas c(128, 56);
  cairo_t* cr = c.Cr();
  Bar(cr);
  SourceLinear(cr, 0, 4, 0, 52,
               {{0, Lighten(kBlue, 0.4)}, {0.55, kBlue}, {1, Darken(kBlue, 0.18)}});
  cairo_fill(cr);
  RoundedRect(cr, 12, 8, 104, 18, 9);
  SourceLinear(cr, 0, 8, 0, 26, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0.06}}});
  cairo_fill(cr);
  Bar(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Alpha(Darken(kBlue, 0.45), 0.55));
  cairo_stroke(cr);
  return c;
}

Canvas SliderHandle() {
  Canvas c(128, 128);
  cairo_t* cr = c.Cr();
  auto knob = [](cairo_t* k) { Circle(k, 64, 60, 48); };
  SoftShadow(cr, knob, 4, 0, 5, {0, 0, 0, 0.4});
  knob(cr);
  SourceLinear(cr, 0, 12, 0, 108, {{0, Hex(0xFFFFFF)}, {0.6, Hex(0xF1F4F8)}, {1, Hex(0xD2DAE3)}});
  cairo_fill(cr);
  Circle(cr, 64, 60, 46.5);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Alpha(kNavy, 0.16));
  cairo_stroke(cr);
  auto dot = [](cairo_t* k) { Circle(k, 64, 60, 17); };
  dot(cr);
  SourceLinear(cr, 0, 43, 0, 77, {{0, Darken(kBlue, 0.2)}, {1, Lighten(kBlue, 0.25)}});
  cairo_fill(cr);
  InnerShadow(cr, dot, 2, 0, 2.5, {0, 0, 0, 0.35});
  Gloss(cr, knob, 16, 12, 96, 96, 0.5);
  return c;
}

// A white card on a blue rim with a deeper lip at the bottom. Everything between the 72-pixel
// borders is flat, so the card slices cleanly to any size.
Canvas Dialog() {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  auto base = [](cairo_t* k) { RoundedRect(k, 16, 12, 224, 220, 40); };
  auto rim = [](cairo_t* k) { RoundedRect(k, 16, 12, 224, 212, 40); };
  auto face = [](cairo_t* k) { RoundedRect(k, 24, 20, 208, 196, 32); };
  SoftShadow(cr, base, 4.5, 0, 5, {0, 0, 0, 0.38});
  base(cr);
  SetColor(cr, Hex(0x1C55AE));
  cairo_fill(cr);
  rim(cr);
  SetColor(cr, kBlue);
  cairo_fill(cr);
  RoundedRect(cr, 17.5, 13.5, 221, 209, 38.5);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
  cairo_stroke(cr);
  face(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  InnerShadow(cr, face, 2.5, 0, 2.5, Alpha(kNavy, 0.3));
  return c;
}

// A white ring with a glow and a dashed halo: tinted to the seat's colour, turned while it waits.
Canvas TurnMarker() {
  Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  auto ring = [](cairo_t* k) {
    Circle(k, 128, 128, 91);
    cairo_new_sub_path(k);
    cairo_arc_negative(k, 128, 128, 81, 2 * kPi, 0);
    cairo_close_path(k);
  };
  auto dashes = [](cairo_t* k) {
    for (int i = 0; i < 16; ++i) {
      double a0 = i * kPi / 8 + 0.06, a1 = (i + 1) * kPi / 8 - 0.06;
      cairo_new_sub_path(k);
      cairo_arc(k, 128, 128, 109, a0, a1);
      cairo_arc_negative(k, 128, 128, 101, a1, a0);
      cairo_close_path(k);
    }
  };
  Glow(cr, ring, 10, {1, 1, 1, 1});
  Glow(cr, ring, 4, {1, 1, 1, 0.8});
  Glow(cr, dashes, 4, {1, 1, 1, 0.55});
  ring(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  dashes(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  return c;
}

// A portrait backdrop for the menus: a soft blue fall with the board's own cell pattern in it,
// faint enough for text and buttons to sit on.
Canvas MenuBackground() {
  constexpr int kW = 1080, kH = 1920;
  Canvas c(kW, kH);
  cairo_t* cr = c.Cr();
  cairo_rectangle(cr, 0, 0, kW, kH);
  SourceLinear(cr, 0, 0, 0, kH, {{0, Hex(0x5DB4FF)}, {0.45, Hex(0x3479E6)}, {1, Hex(0x1B3C9E)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, kW, kH);
  SourceRadial(cr, kW / 2.0, kH * 0.22, 0, kW / 2.0, kH * 0.22, kH * 0.55,
               {{0, {1, 1, 1, 0.28}}, {0.5, {1, 1, 1, 0.08}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);

  // The board, tilted and larger than the screen, so that only its pattern shows.
  cairo_save(cr);
  const double cell = 128;
  cairo_translate(cr, kW / 2.0, kH * 0.54);
  cairo_rotate(cr, -0.2);
  cairo_translate(cr, -cell * kGridCells / 2, -cell * kGridCells / 2);
  auto field = [&](Cell k, double inset) {
    RoundedRect(cr, k.c * cell + inset, k.r * cell + inset, cell - 2 * inset, cell - 2 * inset,
                cell * 0.22);
  };
  for (int i = 0; i < 40; ++i) field(TrackCell(i), 10);
  field(kCentreCell, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_fill(cr);
  for (int seat = 1; seat <= 4; ++seat) {
    for (int k = 0; k < 4; ++k) {
      Cell f = FinishCell(seat, k);
      field(f, 10);
      Cell y = YardCell(seat, k);
      Circle(cr, (y.c + 0.5) * cell, (y.r + 0.5) * cell, cell * 0.36);
    }
    Cell start = StartCell(seat);
    field(start, 10);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  cairo_fill(cr);
  for (int i = 0; i < 40; ++i) field(TrackCell(i), 10);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  cairo_stroke(cr);
  // Yards as rounded squares round their four spots.
  const Cell yardCorner[4] = {{0, 9}, {0, 0}, {9, 0}, {9, 9}};
  for (const Cell& y : yardCorner) {
    RoundedRect(cr, y.c * cell - 14, y.r * cell - 14, 2 * cell + 28, 2 * cell + 28, cell * 0.5);
  }
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
  cairo_stroke(cr);
  cairo_restore(cr);

  // A darker rim keeps the eye in the middle.
  cairo_rectangle(cr, 0, 0, kW, kH);
  SourceRadial(cr, kW / 2.0, kH * 0.45, kH * 0.3, kW / 2.0, kH * 0.45, kH * 0.75,
               {{0, {0, 0, 0.1, 0}}, {1, {0, 0, 0.1, 0.28}}});
  cairo_fill(cr);
  return c;
}

}  // namespace

void AddWidgets(std::vector<Job>& jobs) {
  Job widgets{"Widgets",
              {"Sprites/sliderTrack", "Sprites/sliderFill", "Sprites/sliderHandle",
               "Sprites/dialog", "Sprites/turnMarker"},
              false,
              nullptr};
  widgets.run = [](const Output& out) {
    out.Png("Sprites/sliderTrack", SliderTrack());
    out.Png("Sprites/sliderFill", SliderFill());
    out.Png("Sprites/sliderHandle", SliderHandle());
    out.Png("Sprites/dialog", Dialog());
    out.Png("Sprites/turnMarker", TurnMarker());
  };
  jobs.push_back(std::move(widgets));
  Job menu{"Menu background", {"Sprites/menuBackground"}, false, nullptr};
  menu.run = [](const Output& out) { out.Png("Sprites/menuBackground", MenuBackground()); };
  jobs.push_back(std::move(menu));
}

}  // namespace assetgen
