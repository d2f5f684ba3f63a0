#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Encodes straight (not premultiplied) RGBA rows as a PNG file. Throws std::runtime_error.
void WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
                  int zlibLevel);

}  // namespace assetgen
