/*
 * Holds cairo drawings in memory and carries them to and from PNG files. A canvas owns a surface
 * and the context that draws on it, and moving hands both over and leaves the source empty. Saving
 * reads the surface's pixels directly, converts their colour and passes them to the PNG writers.
 */
#include "Canvas.h"

#include "Png.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  Release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

// Frees the current surface and context before taking over the others; the check keeps
// self-assignment from destroying them.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this != &other) {
    Release();
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
  }
  return *this;
}

// Clearing both pointers makes a second call harmless, and lets moved-from canvases be destroyed.
void Canvas::Release() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
}

Canvas Canvas::Scaled(int width, int height) const {
  Canvas out(width, height);
  cairo_t* cr = out.Cr();
  cairo_save(cr);
  cairo_scale(cr, static_cast<double>(width) / width_, static_cast<double>(height) / height_);
  cairo_set_source_surface(cr, surface_, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  return out;
}

void MakeParentDirs(const std::string& file) {
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

void SavePng(const Canvas& canvas, const std::string& file, std::optional<float> paletteDithering) {
  MakeParentDirs(file);
  cairo_surface_t* s = canvas.Surface();
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(s);
  const int w = canvas.Width(), h = canvas.Height();
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Cairo keeps premultiplied colour; PNG wants it straight. A table replaces the divisions.
  static const std::vector<uint8_t> unpremultiply = [] {
    // Indexed by alpha * 256 + colour. Alpha 128 with colour 64 gives (16320 + 64) / 128 = 128.
    // Row 0 stays zero, so fully transparent pixels come out black without a division by zero.
    std::vector<uint8_t> t(256 * 256, 0);
    for (uint32_t a = 1; a < 256; ++a) {
      for (uint32_t c = 0; c <= a; ++c)
        t[a * 256 + c] = static_cast<uint8_t>((c * 255 + a / 2) / a);
    }
    return t;
  }();
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    uint8_t* out = &rgba[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      // ARGB32 pixels are native 32-bit numbers with alpha on top, so shifts work on either byte
      // order.
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      const uint8_t* un = &unpremultiply[a * 256];
      out[x * 4 + 0] = un[(p >> 16) & 0xFF];
      out[x * 4 + 1] = un[(p >> 8) & 0xFF];
      out[x * 4 + 2] = un[p & 0xFF];
      out[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  // Level 4 packs nearly as tight as the default at about half the time.
  if (!paletteDithering || !WritePngPalette(file, w, h, rgba, *paletteDithering)) {
    // Also the fallback when the palette writer returns false.
    WritePngRgba(file, w, h, rgba, 4);
  }
}

Canvas LoadPng(const std::string& file) {
  // On failure cairo returns an error surface, not null, and it still has to be destroyed.
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return Canvas(0, 0);
  }
  Canvas out(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  cairo_set_source_surface(out.Cr(), image, 0, 0);
  cairo_paint(out.Cr());
  cairo_surface_destroy(image);
  return out;
}

}  // namespace assetgen
