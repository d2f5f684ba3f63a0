// Language flags: the system's flag pictures, framed as rounded glossy cards.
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

const std::vector<std::string>& Codes() {
  static const std::vector<std::string> codes = {
      "us", "gb", "bd", "br", "cn", "cz", "de", "dk", "es", "fi", "fr", "gr",
      "in", "hk", "id", "il", "it", "jp", "kr", "mx", "my", "nl", "no", "ph",
      "pl", "pt", "rs", "ru", "sa", "se", "th", "tr", "ua", "pk", "vn", "uk"};
  return codes;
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

Canvas Flag(const std::string& code) {
  Canvas c(kW, kH);
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  Card(cr);
  cairo_clip(cr);
  std::string file = std::string(kFlagDir) + (code == "uk" ? "gb" : code) + ".svg";
  if (!RenderSvg(cr, file)) Placeholder(cr, code);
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
  for (const std::string& code : Codes()) flags.outputs.push_back("Sprites/Flags/" + code);
  // One job: the SVG library is kept on a single thread.
  flags.run = [](const Output& out) {
    for (const std::string& code : Codes()) out.Png("Sprites/Flags/" + code, Flag(code));
  };
  jobs.push_back(std::move(flags));
}

}  // namespace assetgen
