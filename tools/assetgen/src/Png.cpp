#include "Png.h"

#include <zlib.h>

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

// Each row gets the filter whose output has the smallest sum of magnitudes.
std::vector<uint8_t> Filter(int w, int h, const std::vector<uint8_t>& rgba) {
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> out;
  out.reserve((rowBytes + 1) * h);
  std::vector<uint8_t> cand[4];
  for (auto& c : cand) c.resize(rowBytes);
  std::vector<uint8_t> zero(rowBytes, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &rgba[y * rowBytes];
    const uint8_t* up = y > 0 ? &rgba[(y - 1) * rowBytes] : zero.data();
    uint8_t* none = cand[0].data();
    uint8_t* sub = cand[1].data();
    uint8_t* upF = cand[2].data();
    uint8_t* paeth = cand[3].data();
    for (size_t i = 0; i < 4; ++i) {
      none[i] = row[i];
      sub[i] = row[i];
      upF[i] = static_cast<uint8_t>(row[i] - up[i]);
      paeth[i] = static_cast<uint8_t>(row[i] - up[i]);
    }
    for (size_t i = 4; i < rowBytes; ++i) {
      none[i] = row[i];
      sub[i] = static_cast<uint8_t>(row[i] - row[i - 4]);
      upF[i] = static_cast<uint8_t>(row[i] - up[i]);
      paeth[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - 4], up[i], up[i - 4]));
    }
    uint64_t best = UINT64_MAX;
    int bestType = 0;
    for (int t = 0; t < 4; ++t) {
      uint64_t sum = 0;
      const uint8_t* c = cand[t].data();
      for (size_t i = 0; i < rowBytes; ++i)
        sum += static_cast<uint8_t>(c[i] < 128 ? c[i] : 256 - c[i]);
      if (sum < best) {
        best = sum;
        bestType = t;
      }
    }
    // PNG numbers the filters None 0, Sub 1, Up 2, Average 3, Paeth 4.
    out.push_back(static_cast<uint8_t>(bestType == 3 ? 4 : bestType));
    out.insert(out.end(), cand[bestType].begin(), cand[bestType].end());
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
