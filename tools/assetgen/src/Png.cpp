#include "Png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

uint8_t Predict(int type, const uint8_t* row, const uint8_t* up, size_t i) {
  int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
  switch (type) {
    case 1:
      return static_cast<uint8_t>(a);
    case 2:
      return static_cast<uint8_t>(b);
    case 4:
      return Paeth(a, b, c);
    default:
      return 0;
  }
}

// Each row gets the filter whose output has the smallest sum of magnitudes, judged on every
// fourth pixel: nearly as good as judging them all, at a fraction of the work.
std::vector<uint8_t> Filter(int w, int h, const std::vector<uint8_t>& rgba) {
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> out((rowBytes + 1) * h);
  std::vector<uint8_t> zero(rowBytes, 0);
  const int types[4] = {0, 1, 2, 4};
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &rgba[y * rowBytes];
    const uint8_t* up = y > 0 ? &rgba[(y - 1) * rowBytes] : zero.data();
    uint64_t best = UINT64_MAX;
    int bestType = 0;
    for (int type : types) {
      uint64_t sum = 0;
      for (size_t px = 0; px < rowBytes; px += 16) {
        for (size_t i = px; i < px + 4; ++i) {
          uint8_t v = static_cast<uint8_t>(row[i] - Predict(type, row, up, i));
          sum += v < 128 ? v : 256 - v;
        }
      }
      if (sum < best) {
        best = sum;
        bestType = type;
      }
    }
    uint8_t* dst = &out[y * (rowBytes + 1)];
    dst[0] = static_cast<uint8_t>(bestType);
    ++dst;
    switch (bestType) {
      case 0:
        std::copy(row, row + rowBytes, dst);
        break;
      case 1:
        std::copy(row, row + 4, dst);
        for (size_t i = 4; i < rowBytes; ++i) dst[i] = static_cast<uint8_t>(row[i] - row[i - 4]);
        break;
      case 2:
        for (size_t i = 0; i < rowBytes; ++i) dst[i] = static_cast<uint8_t>(row[i] - up[i]);
        break;
      default:
        for (size_t i = 0; i < 4; ++i) dst[i] = static_cast<uint8_t>(row[i] - up[i]);
        for (size_t i = 4; i < rowBytes; ++i) {
          dst[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - 4], up[i], up[i - 4]));
        }
        break;
    }
  }
  return out;
}

}  // namespace

void WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
                  int zlibLevel) {
  std::vector<uint8_t> raw = Filter(width, height, rgba);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                zlibLevel) != Z_OK) {
    throw std::runtime_error("cannot compress " + file);
  }
  packed.resize(packedSize);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!f) throw std::runtime_error("cannot write " + file);
}

}  // namespace assetgen
