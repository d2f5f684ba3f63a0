#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Encodes straight (not premultiplied) RGBA rows as a PNG file. Throws std::runtime_error.
void WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
                  int zlibLevel);

// Encodes the same rows as an 8-bit palette PNG with per-entry alpha, the palette chosen by
// libimagequant. Where no palette reaches the quality that hides the steps (a smooth gradient),
// writes nothing and returns false, for the caller to keep RGBA. Throws std::runtime_error.
bool WritePngPalette(const std::string& file, int width, int height,
                     const std::vector<uint8_t>& rgba, float dithering);

// For the families stored paletted (large files of drawn art where the palette does not show),
// the dithering level from 0 to 1 that hides the palette's steps; nothing for the others.
std::optional<float> PaletteDithering(const std::string& resourcePath);

}  // namespace assetgen
