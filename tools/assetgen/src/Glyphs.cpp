// Button glyphs: plain white shapes on transparency, so that a scene can tint them.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "Draw.h"

namespace assetgen {

namespace {

// Every glyph is drawn in a 100 x 100 box; the canvas is 3x a 64-unit button icon.
constexpr int kGlyphPixels = 192;

// The operator and colour are set each time, so a glyph need not care what was drawn before. The
// fill consumes the path, leaving the next shape to start afresh.
void Fill(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// Cut-outs punch through to transparency rather than paint a colour, so tints stay clean.
void Cut(cairo_t* cr) {
  // CLEAR erases only inside the filled path. OVER is put back at once, because code that paints
  // without setting the operator, such as Lock's shackle, would otherwise erase.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// These settings stay on the context until changed, so a caller that wants another cap must set it
// after this call.
void Pen(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void StrokeWhite(cairo_t* cr, double width) {
  Pen(cr, width);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
}

// The line counterpart of Cut: it erases along the current path with round ends and honours any
// clip, which Globe relies on.
void StrokeCut(cairo_t* cr, double width) {
  Pen(cr, width);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_stroke(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The teeth reach in to 27 units from the centre, inside the disc of radius 32, so no gap shows at
// their roots. The hub hole is cut last, after all the white is down.
void Gear(cairo_t* cr) {
  Circle(cr, 50, 50, 32);
  Fill(cr);
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, i * kPi / 4);
    RoundPolygonPath(cr, {{-7.5, -43}, {7.5, -43}, {11, -27}, {-11, -27}}, 3);
    Fill(cr);
    cairo_restore(cr);
  }
  Circle(cr, 50, 50, 13);
  Cut(cr);
}

void Globe(cairo_t* cr) {
  Circle(cr, 50, 50, 41);
  Fill(cr);
  cairo_save(cr);
  // The clip confines the cuts to radius 36, which leaves a solid white rim from 36 to 41. The
  // grid lines can then simply overshoot from 6 to 94 and be trimmed.
  Circle(cr, 50, 50, 36);
  cairo_clip(cr);
  cairo_move_to(cr, 6, 50);
  cairo_line_to(cr, 94, 50);
  cairo_move_to(cr, 50, 6);
  cairo_line_to(cr, 50, 94);
  StrokeCut(cr, 5);
  // The ellipse is 38 high against a clip of 36, so the meridians run into the rim at the poles
  // instead of closing just short of it.
  Ellipse(cr, 50, 50, 17, 38);
  StrokeCut(cr, 5);
  for (double y : {30.0, 70.0}) {
    cairo_move_to(cr, 6, y);
    cairo_line_to(cr, 94, y);
  }
  StrokeCut(cr, 5);
  cairo_restore(cr);
}

void TrophyGlyph(cairo_t* cr) {
  cairo_new_sub_path(cr);
  // Running backwards from 270 to 90 degrees takes the arc through the left side; the other handle
  // runs forwards through the right. The cup, filled afterwards, covers their inner ends.
  cairo_arc_negative(cr, 25, 30, 12, kPi * 1.5, kPi * 0.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 75, 30, 12, -kPi * 0.5, kPi * 0.5);
  StrokeWhite(cr, 7);
  cairo_move_to(cr, 24, 12);
  cairo_line_to(cr, 76, 12);
  cairo_curve_to(cr, 76, 44, 66, 60, 50, 60);
  cairo_curve_to(cr, 34, 60, 24, 44, 24, 12);
  cairo_close_path(cr);
  Fill(cr);
  RoundedRect(cr, 44, 56, 12, 18, 2);
  Fill(cr);
  RoundedRect(cr, 32, 72, 36, 8, 3);
  Fill(cr);
  RoundedRect(cr, 26, 80, 48, 11, 4);
  Fill(cr);
  // The star comes after the fills, since a later white shape over the same place would close the
  // hole again.
  RoundStarPath(cr, 50, 33, 12, 5.5, 5);
  Cut(cr);
}

void Bag(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50, 36, 15, kPi, 2 * kPi);
  cairo_line_to(cr, 65, 46);
  // The left leg is a subpath of its own that ends where the arc began; round caps hide the seam.
  // Both legs run down to y = 46, where the body covers them and the two holes are cut at their
  // ends.
  cairo_move_to(cr, 35, 46);
  cairo_line_to(cr, 35, 36);
  StrokeWhite(cr, 7);
  RoundPolygonPath(cr, {{20, 32}, {80, 32}, {87, 90}, {13, 90}}, 7);
  Fill(cr);
  for (double x : {35.0, 65.0}) {
    Circle(cr, x, 46, 4.5);
    Cut(cr);
  }
}

// The lines end at the disc centres, so the discs of radius 13 hide the line ends.
void Share(cairo_t* cr) {
  const Pt hub{28, 50}, top{71, 25}, bottom{71, 75};
  for (Pt end : {top, bottom}) {
    cairo_move_to(cr, hub.x, hub.y);
    cairo_line_to(cr, end.x, end.y);
  }
  StrokeWhite(cr, 7);
  for (Pt p : {hub, top, bottom}) {
    Circle(cr, p.x, p.y, 13);
    Fill(cr);
  }
}

void StarGlyph(cairo_t* cr) {
  RoundStarPath(cr, 50, 54, 45, 20, 5);
  Fill(cr);
}

void Back(cairo_t* cr) {
  cairo_move_to(cr, 80, 50);
  cairo_line_to(cr, 24, 50);
  // The head is a separate subpath drawn in the same stroke, with its tip one unit beyond the end
  // of the shaft.
  cairo_move_to(cr, 47, 26);
  cairo_line_to(cr, 23, 50);
  cairo_line_to(cr, 47, 74);
  StrokeWhite(cr, 12);
}

void Info(cairo_t* cr) {
  Circle(cr, 50, 50, 42);
  Fill(cr);
  Circle(cr, 50, 28, 7);
  Cut(cr);
  RoundedRect(cr, 43.5, 41, 13, 36, 6);
  Cut(cr);
}

// The three bars have different tops but one foot: 54 + 30, 36 + 48 and 14 + 70 all give 84. The
// base line starts at 86, leaving a gap of 2.
void Stats(cairo_t* cr) {
  RoundedRect(cr, 17, 54, 17, 30, 4);
  Fill(cr);
  RoundedRect(cr, 41.5, 36, 17, 48, 4);
  Fill(cr);
  RoundedRect(cr, 66, 14, 17, 70, 4);
  Fill(cr);
  RoundedRect(cr, 9, 86, 82, 7, 3.5);
  Fill(cr);
}

void Play(cairo_t* cr) {
  // The corners average x = 48.7, so the triangle looks centred although it spans 30 to 86.
  RoundPolygonPath(cr, {{30, 16}, {86, 50}, {30, 84}}, 9);
  Fill(cr);
}

void Close(cairo_t* cr) {
  cairo_move_to(cr, 24, 24);
  cairo_line_to(cr, 76, 76);
  cairo_move_to(cr, 76, 24);
  cairo_line_to(cr, 24, 76);
  StrokeWhite(cr, 14);
}

void Video(cairo_t* cr) {
  RoundedRect(cr, 8, 27, 60, 46, 10);
  Fill(cr);
  // The lens starts at x = 62, inside the body that ends at 68, so the two merge into one
  // silhouette.
  RoundPolygonPath(cr, {{62, 43}, {91, 28}, {91, 72}, {62, 57}}, 4);
  Fill(cr);
  RoundPolygonPath(cr, {{30, 38}, {50, 50}, {30, 62}}, 3);
  Cut(cr);
}

void Lock(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 32, 48);
  cairo_line_to(cr, 32, 36);
  cairo_arc(cr, 50, 36, 18, kPi, 2 * kPi);
  cairo_line_to(cr, 68, 48);
  Pen(cr, 10);
  // This must follow Pen, which sets round caps. The flat ends stop at y = 48, hidden by the body
  // that starts at 44.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
  RoundedRect(cr, 19, 44, 62, 47, 9);
  Fill(cr);
  Circle(cr, 50, 62, 7);
  Cut(cr);
  // The slot starts at the centre of the round hole, so the two cuts join into one keyhole.
  RoundedRect(cr, 46.5, 62, 7, 16, 3.5);
  Cut(cr);
}

void CheckGlyph(cairo_t* cr) {
  cairo_move_to(cr, 19, 53);
  cairo_line_to(cr, 40, 74);
  cairo_line_to(cr, 82, 29);
  StrokeWhite(cr, 14);
}

// The name becomes the picture's file name, and AddGlyphs takes both its output list and its
// drawing loop from this table, so a new glyph needs only a function and an entry here.
const std::vector<std::pair<const char*, void (*)(cairo_t*)>>& Glyphs() {
  static const std::vector<std::pair<const char*, void (*)(cairo_t*)>> glyphs = {
      {"gear", Gear},   {"globe", Globe},     {"trophy", TrophyGlyph}, {"bag", Bag},
      {"share", Share}, {"star", StarGlyph},  {"back", Back},          {"info", Info},
      {"stats", Stats}, {"play", Play},       {"close", Close},        {"video", Video},
      {"lock", Lock},   {"check", CheckGlyph}};
  return glyphs;
}

}  // namespace

void AddGlyphs(std::vector<Job>& jobs) {
  Job job{"Button icons", {}, false, nullptr};
  for (const auto& [name, draw] : Glyphs())
    job.outputs.push_back(std::string("Sprites/Icons/") + name);
  job.run = [](const Output& out) {
    for (const auto& [name, draw] : Glyphs()) {
      Canvas c(kGlyphPixels, kGlyphPixels);
      // The scale of 1.92 maps the 100-unit box onto 192 pixels. Each glyph gets a new canvas, so
      // pen settings and clips cannot leak from one to the next.
      cairo_scale(c.Cr(), kGlyphPixels / 100.0, kGlyphPixels / 100.0);
      draw(c.Cr());
      out.Png(std::string("Sprites/Icons/") + name, c);
    }
  };
  jobs.push_back(std::move(job));
}

}  // namespace assetgen
