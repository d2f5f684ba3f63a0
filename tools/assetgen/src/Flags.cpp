// Language flags: the system's flag pictures, framed as rounded glossy cards.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"

#ifdef ASSETGEN_HAVE_RSVG
#include <librsvg/rsvg.h>
#endif

namespace assetgen {

namespace {

const char* const kFlagDir = "/usr/share/iso-flags-svg/country-4x3/";
constexpr int kW = 160, kH = 120;

// Each language code of the game and the country whose flag stands for it. Four codes are not
// countries: "uk" is the United Kingdom (gb), and three languages show the country where most of
// their speakers live: Hindi (hi) India, Javanese (jw) Indonesia, Urdu (ur) Pakistan.
struct FlagSource {
  const char* code;
  const char* country;
};
const std::vector<FlagSource>& Sources() {
  static const std::vector<FlagSource> sources = {
      {"us", "us"}, {"uk", "gb"}, {"bd", "bd"}, {"br", "br"}, {"cn", "cn"}, {"cz", "cz"},
      {"de", "de"}, {"dk", "dk"}, {"es", "es"}, {"fi", "fi"}, {"fr", "fr"}, {"gr", "gr"},
      {"hi", "in"}, {"hk", "hk"}, {"id", "id"}, {"il", "il"}, {"it", "it"}, {"jp", "jp"},
      {"jw", "id"}, {"kr", "kr"}, {"mx", "mx"}, {"my", "my"}, {"nl", "nl"}, {"no", "no"},
      {"ph", "ph"}, {"pl", "pl"}, {"pt", "pt"}, {"rs", "rs"}, {"ru", "ru"}, {"sa", "sa"},
      {"se", "se"}, {"th", "th"}, {"tr", "tr"}, {"ua", "ua"}, {"ur", "pk"}, {"vn", "vn"}};
  return sources;
}

void Card(cairo_t* k) {
  RoundedRect(k, 0, 0, kW, kH, 14);
}

// Draws the flag file into the card; false when it is missing or unreadable.
bool RenderSvg(cairo_t* cr, const std::string& file) {
#ifdef ASSETGEN_HAVE_RSVG
  if (!std::filesystem::exists(file)) return false;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    w = 640;
    h = 480;
  }
  cairo_save(cr);
  cairo_scale(cr, kW / w, kH / h);
  RsvgRectangle viewport{0, 0, w, h};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_restore(cr);
  if (error) g_error_free(error);
  g_object_unref(handle);
  return ok;
#else
  (void)cr;
  (void)file;
  return false;
#endif
}

void Placeholder(cairo_t* cr, const std::string& code) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  SourceLinear(cr, 0, 0, 0, kH, {{0, Hex(0xE3E8EE)}, {1, Hex(0xB8C2CE)}});
  cairo_fill(cr);
  std::string upper = code;
  for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
  TextPath(cr, upper, kW / 2.0, kH / 2.0, 54, true);
  SetColor(cr, Hex(0x51606F));
  cairo_fill(cr);
}

Canvas Flag(const FlagSource& source) {
  Canvas c(kW, kH);
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  Card(cr);
  cairo_clip(cr);
  std::string file = std::string(kFlagDir) + source.country + ".svg";
  if (!RenderSvg(cr, file)) {
    std::fprintf(stderr, "assetgen: no flag picture %s for \"%s\"; drawing a labelled card\n",
                 file.c_str(), source.code);
    Placeholder(cr, source.code);
  }
  SourceLinear(
      cr, 0, 0, 0, kH,
      {{0, {1, 1, 1, 0.35}}, {0.45, {1, 1, 1, 0.05}}, {0.5, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.12}}});
  cairo_paint(cr);
  cairo_restore(cr);
  RoundedRect(cr, 1.5, 1.5, kW - 3, kH - 3, 13);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_stroke(cr);
  return c;
}

}  // namespace

void AddFlags(std::vector<Job>& jobs) {
  Job flags{"Flags", {}, false, nullptr};
  for (const FlagSource& s : Sources())
    flags.outputs.push_back(std::string("Sprites/Flags/") + s.code);
  // One job: the SVG library is kept on a single thread.
  flags.run = [](const Output& out) {
    for (const FlagSource& s : Sources()) out.Png(std::string("Sprites/Flags/") + s.code, Flag(s));
  };
  jobs.push_back(std::move(flags));
}

}  // namespace assetgen
