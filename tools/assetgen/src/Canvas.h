#pragma once

#include <cairo.h>

#include <optional>
#include <string>

namespace assetgen {

// An RGBA image with its own cairo context. Owns both; moves, never copies.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // A new canvas of the given size with this one drawn into it, filtered.
  Canvas Scaled(int width, int height) const;

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Writes the canvas as an RGBA PNG, creating parent folders. Throws std::runtime_error.
void SavePng(const Canvas& canvas, const std::string& file,
             std::optional<float> paletteDithering = {});

// Loads a PNG; an empty (0 x 0) canvas when the file is missing or broken.
Canvas LoadPng(const std::string& file);

// Creates the parent folders of a file path.
void MakeParentDirs(const std::string& file);

}  // namespace assetgen
