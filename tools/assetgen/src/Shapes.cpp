// The seats' symbols for players who cannot tell the seat colours apart: a circle, a square, a
// triangle and a star, dark on a white disc so that they read on every pin design and board.
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Draw.h"

namespace assetgen {

namespace {

constexpr int kShapePixels = 96;

void SymbolPath(cairo_t* cr, int seat) {
  switch (seat) {
    case 1:
      Circle(cr, 50, 50, 21);
      break;
    case 2:
      RoundedRect(cr, 27, 27, 46, 46, 3);
      break;
    case 3:
      RoundPolygonPath(cr, {{50, 22}, {77, 72}, {23, 72}}, 3);
      break;
    default:
      StarPath(cr, 50, 53, 29, 12, 5);
      break;
  }
}

Canvas Symbol(int seat) {
  Canvas c(kShapePixels, kShapePixels);
  cairo_t* cr = c.Cr();
  cairo_scale(cr, kShapePixels / 100.0, kShapePixels / 100.0);
  auto disc = [](cairo_t* k) { Circle(k, 50, 50, 44); };
  SoftShadow(cr, disc, 3, 0, 2, {0, 0, 0, 0.35});
  disc(cr);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill_preserve(cr);
  // The rim in the seat's dark colour ties the symbol to the seat for those who see colour.
  cairo_set_line_width(cr, 7);
  SetColor(cr, Seat(seat).dark);
  cairo_stroke(cr);
  SymbolPath(cr, seat);
  SetColor(cr, Hex(0x1C2230));
  cairo_fill(cr);
  return c;
}

}  // namespace

void AddShapes(std::vector<Job>& jobs) {
  Job shapes{"Shapes", {}, false, nullptr};
  for (int s = 1; s <= 4; ++s) shapes.outputs.push_back("Sprites/Shapes/" + std::to_string(s));
  shapes.run = [](const Output& out) {
    for (int s = 1; s <= 4; ++s) out.Png("Sprites/Shapes/" + std::to_string(s), Symbol(s));
  };
  jobs.push_back(std::move(shapes));
}

}  // namespace assetgen
