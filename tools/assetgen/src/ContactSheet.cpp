// The contact sheet: every sprite family in labelled rows, and the sounds as waveforms.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Draw.h"
#include "Ogg.h"

namespace assetgen {

namespace {

// One band of the sheet: the resource paths collected under one label, in the order the jobs list
// them.
struct Row {
  std::string label;
  std::vector<std::string> paths;
  bool sound = false;
};

// Groups by path, not by a job's family: Dices/diceModel3/dice/7 goes to the tumbling frames and
// BallThumbs/3 to BallThumbs. Below Sprites the second folder counts too, so each subfolder gets
// its own row. A path without a slash is its own label.
std::string RowOf(const std::string& path) {
  if (path.find("/diceResult/") != std::string::npos) return "Dice result faces";
  if (path.find("/dice/") != std::string::npos) return "Dice tumbling frames";
  if (path.rfind("Pins/", 0) == 0) return "Pins";
  size_t first = path.find('/');
  std::string head = path.substr(0, first);
  if (head == "Sprites") {
    size_t second = path.find('/', first + 1);
    return second == std::string::npos ? "Sprites" : path.substr(0, second);
  }
  return head;
}

struct Cell {
  int w, h, perLine;
};

Cell CellFor(const std::string& label) {
  if (label == "Tables") return {200, 200, 10};
  if (label == "Clubs") return {120, 200, 16};
  if (label == "Sprites/Fireworks" || label == "Sprites/Lightning") return {150, 150, 13};
  if (label == "Sounds") return {240, 90, 8};
  return {96, 96, 20};
}

// The 2090 pixels beside the labels have to hold the widest row of CellFor: 20 cells of 96 + kPad,
// or 10 of 200 + kPad, take 2080.
constexpr int kLabelWidth = 260, kPad = 8, kWidth = kLabelWidth + 2090;

// Effects meant for dark overlays are shown on a dark checker.
void Checker(cairo_t* cr, double x, double y, double w, double h, bool dark) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  double a = dark ? 0.16 : 0.86, b = dark ? 0.22 : 0.78;
  cairo_set_source_rgb(cr, a, a + 0.01, a + 0.04);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, b, b + 0.02, b + 0.05);
  for (double yy = y; yy < y + h; yy += 12) {
    // Odd lines start one square further right, which makes the checker; squares over the edge are
    // clipped.
    for (double xx = x + (static_cast<int>((yy - y) / 12) % 2) * 12; xx < x + w; xx += 24) {
      cairo_rectangle(cr, xx, yy, 12, 12);
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb color) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  SetColor(cr, color);
  cairo_show_text(cr, text.c_str());
}

// Tintable art is plain white, which would vanish on the light checker.
bool AllWhite(const Canvas& img) {
  cairo_surface_flush(img.Surface());
  const uint8_t* data = cairo_image_surface_get_data(img.Surface());
  const int stride = cairo_image_surface_get_stride(img.Surface());
  // Stays false for an image with no pixel of at least half alpha, so an empty picture does not
  // count as white.
  bool any = false;
  for (int y = 0; y < img.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < img.Width(); ++x) {
      uint32_t p = row[x], a = p >> 24;
      if (a < 128) continue;
      any = true;
      // Premultiplied: a white pixel has every channel equal to its alpha.
      for (int shift : {16, 8, 0}) {
        // The slack of 24 lets near-white through: at alpha 200 a channel of 176 still passes and
        // 175 does not.
        if (((p >> shift) & 0xFF) + 24 < a) return false;
      }
    }
  }
  return any;
}

void Picture(cairo_t* cr, const std::string& file, double x, double y, const Cell& cell,
             bool dark) {
  Canvas img = LoadPng(file);
  // A width of 0 is taken as a picture that could not be loaded. The red cell makes it stand out,
  // and returning here avoids the divisions by the size below.
  if (img.Width() == 0) {
    cairo_rectangle(cr, x, y, cell.w, cell.h);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
    cairo_fill(cr);
    return;
  }
  Checker(cr, x, y, cell.w, cell.h, dark || AllWhite(img));
  // The smaller factor fits the whole picture without distorting it: 160 x 160 in a 96 x 96 cell
  // gives 0.6.
  double k = std::min(static_cast<double>(cell.w) / img.Width(),
                      static_cast<double>(cell.h) / img.Height());
  cairo_save(cr);
  cairo_translate(cr, x + (cell.w - img.Width() * k) / 2, y + (cell.h - img.Height() * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, img.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Waveform(cairo_t* cr, const std::string& file, const std::string& name, double x, double y,
              const Cell& cell) {
  cairo_rectangle(cr, x, y, cell.w, cell.h);
  cairo_set_source_rgb(cr, 0.12, 0.15, 0.22);
  cairo_fill(cr);
  WavInfo wav = ReadOgg(file);
  const double mid = y + cell.h / 2.0 + 6;
  if (wav.valid && !wav.samples.empty()) {
    // One bar per pixel column shows the loudest of its samples. A column takes at least one
    // sample, so a clip with fewer samples than columns ends in a flat line; a remainder that does
    // not divide evenly among the columns is not shown.
    size_t per = std::max<size_t>(1, wav.samples.size() / cell.w);
    for (int i = 0; i < cell.w; ++i) {
      int top = 0;
      for (size_t j = i * per; j < std::min(wav.samples.size(), (i + 1) * per); ++j) {
        top = std::max(top, std::abs(static_cast<int>(wav.samples[j])));
      }
      // In a cell 90 high, full volume gives 33 up and down around a middle set 6 lower, which
      // leaves the top for the label.
      double h = top / 32768.0 * (cell.h / 2.0 - 12);
      cairo_rectangle(cr, x + i, mid - h, 1, 2 * h + 1);
    }
    cairo_set_source_rgb(cr, 0.35, 0.8, 1.0);
    cairo_fill(cr);
  }
  char info[64];
  std::snprintf(info, sizeof info, " %.2f s",
                wav.valid ? wav.samples.size() / double(kSampleRate) : 0.0);
  Label(cr, name + info, x + 6, y + 16, 13, {1, 1, 1, 0.95});
}

}  // namespace

void WriteContactSheet(const std::vector<Job>& jobs, const std::string& outDir,
                       const std::string& sheetFile) {
  std::vector<Row> rows;
  std::map<std::string, size_t> index;
  for (const Job& j : jobs) {
    for (const std::string& p : j.outputs) {
      std::string label = j.sound ? "Sounds" : RowOf(p);
      if (!index.count(label)) {
        // Stores positions, not pointers, because rows moves its elements as it grows.
        index[label] = rows.size();
        rows.push_back({label, {}, j.sound});
      }
      rows[index[label]].paths.push_back(p);
    }
  }
  int height = 90;
  for (const Row& r : rows) {
    Cell c = CellFor(r.label);
    // Rounds up: 45 files at 20 per line give 64 / 20 = 3 lines. The same sum is used again when
    // drawing, and both must agree or rows run past the sheet.
    int lines = static_cast<int>((r.paths.size() + c.perLine - 1) / c.perLine);
    height += lines * (c.h + kPad) + 2 * kPad;
  }
  Canvas sheet(kWidth, height);
  cairo_t* cr = sheet.Cr();
  cairo_set_source_rgb(cr, 0.96, 0.97, 0.98);
  cairo_paint(cr);
  Label(cr, "Brisquel assets", 24, 56, 40, Hex(0x1B2A4A));
  Output out(outDir);
  double y = 90;
  int band = 0;
  for (const Row& r : rows) {
    Cell c = CellFor(r.label);
    int lines = static_cast<int>((r.paths.size() + c.perLine - 1) / c.perLine);
    double rowH = lines * (c.h + kPad) + 2 * kPad;
    cairo_rectangle(cr, 0, y, kWidth, rowH);
    SetColor(cr, band++ % 2 ? Hex(0xFFFFFF) : Hex(0xEEF1F5));
    cairo_fill(cr);
    Label(cr, r.label, 16, y + 34, 18, Hex(0x1B2A4A));
    Label(cr, std::to_string(r.paths.size()) + " files", 16, y + 60, 15, Hex(0x6B7A90));
    for (size_t i = 0; i < r.paths.size(); ++i) {
      double x = kLabelWidth + (i % c.perLine) * (c.w + kPad);
      double cy = y + kPad + (i / c.perLine) * (c.h + kPad);
      if (r.sound) {
        // Without a slash find returns npos, and adding 1 wraps it to 0, so the whole path is
        // kept.
        std::string name = r.paths[i].substr(r.paths[i].find('/') + 1);
        Waveform(cr, out.SoundFile(r.paths[i]), name, x, cy, c);
      } else {
        Picture(cr, out.PngFile(r.paths[i]), x, cy, c,
                r.label == "Sprites/Fireworks" || r.label == "Sprites/Lightning");
      }
    }
    y += rowH;
  }
  SavePng(sheet, sheetFile);
}

}  // namespace assetgen
