/*
 * Builds PNG files byte by byte, with zlib for packing and libimagequant for choosing palettes.
 * Both writers append chunks to a vector in memory and touch the disk only at the end, so a
 * failure in encoding leaves any existing file as it was. The RGBA writer filters each row before
 * packing it, while the palette writer first reduces the picture to indices and may decline with
 * false. A separate lookup by resource path tells which pictures suit a palette and how much
 * dithering they need.
 */
#include "Png.h"

#include <libimagequant.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace assetgen {

namespace {

// Highest byte first, as PNG stores its numbers: 0x01020304 becomes 1, 2, 3, 4.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The length counts the data alone, but the checksum covers the type and the data. That is why
// start is taken after the length has been written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left, up and upper left is closest to a + b - c. With 10, 20 and 15 the
// estimate is 15, so c wins. Ties go to a, then b; decoders rely on that order, so it must not
// change.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Serves only to score the filters. Filter repeats the same formulas when it writes the row, and
// the two must agree. A pixel has 4 bytes, so the left neighbour is at i - 4 and counts as 0 for
// the first pixel.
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
  // Stands in for the row above the first one, which PNG defines as zeros.
  std::vector<uint8_t> zero(rowBytes, 0);
  const int types[4] = {0, 1, 2, 4};
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &rgba[y * rowBytes];
    const uint8_t* up = y > 0 ? &rgba[(y - 1) * rowBytes] : zero.data();
    uint64_t best = UINT64_MAX;
    int bestType = 0;
    for (int type : types) {
      uint64_t sum = 0;
      // Steps 16 bytes, or four pixels, and scores the first pixel of each group. Rows are a
      // multiple of 4 bytes long, so the inner loop never passes the end.
      for (size_t px = 0; px < rowBytes; px += 16) {
        for (size_t i = px; i < px + 4; ++i) {
          uint8_t v = static_cast<uint8_t>(row[i] - Predict(type, row, up, i));
          // Treats the byte as a signed difference: 250 stands for -6 and adds 6.
          sum += v < 128 ? v : 256 - v;
        }
      }
      // A tie keeps the earlier type, so a fully blank row stays unfiltered.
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
        // In the first pixel the left and upper left count as 0, and the Paeth choice is then
        // always the byte above.
        for (size_t i = 0; i < 4; ++i) dst[i] = static_cast<uint8_t>(row[i] - up[i]);
        for (size_t i = 4; i < rowBytes; ++i) {
          dst[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - 4], up[i], up[i - 4]));
        }
        break;
    }
  }
  return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw, int level, const std::string& file) {
  // The worst-case size, so the output has room even if the data does not shrink. compress2 takes
  // it as the capacity and replaces it with the real length, to which the vector is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), level) !=
      Z_OK) {
    throw std::runtime_error("cannot compress " + file);
  }
  packed.resize(packedSize);
  return packed;
}

void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, as writing to a failed stream leaves it failed.
  if (!f) throw std::runtime_error("cannot write " + file);
}

std::vector<uint8_t> Header(int width, int height, uint8_t colourType) {
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // Eight bits a sample, then the colour type: 6 for RGBA, 3 for a palette. The zeros are the
  // standard compression, the standard filtering and no interlacing.
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  return header;
}

// One deleter for all three library types, chosen by overload. unique_ptr does not call it for a
// null pointer.
struct LiqFree {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Below this the palette's steps show on shading; the art that fails it stays RGBA.
constexpr int kMinQuality = 80;

}  // namespace

std::optional<float> PaletteDithering(const std::string& resourcePath) {
  // The soft shading of the boards' yards, the backgrounds' skies and the glows of the effects
  // needs full dithering to hide the palette's steps; small flat art looks the same with half,
  // and packs smaller.
  static const std::pair<const char*, float> kFamilies[] = {
      {"Tables/", 1.0f},     {"SmallTables/", 0.5f},       {"Clubs/", 1.0f},
      {"LaneThumbs/", 0.5f}, {"ClubThumbs/", 1.0f},        {"Dices/", 0.5f},
      {"Pins/", 0.5f},       {"PinThumbs/", 0.5f},         {"BallThumbs/", 0.5f},
      {"Avatars/", 0.5f},    {"Sprites/Fireworks/", 1.0f}, {"Sprites/Lightning/", 1.0f}};
  for (const auto& [prefix, dithering] : kFamilies) {
    // Searching backwards from position 0 can match only at the start, so "SmallTables/" is not
    // taken for "Tables/".
    if (resourcePath.rfind(prefix, 0) == 0) return dithering;
  }
  return std::nullopt;
}

bool WritePngPalette(const std::string& file, int width, int height,
                     const std::vector<uint8_t>& rgba, float dithering) {
  std::unique_ptr<liq_attr, LiqFree> attr(liq_attr_create());
  if (!attr) throw std::runtime_error("cannot set up the palette for " + file);
  // If no palette reaches the minimum, the quantize call reports it and the function returns false
  // before any file is opened.
  liq_set_quality(attr.get(), kMinQuality, 100);
  // The slowest, most careful palette search: the build draws each picture once.
  liq_set_speed(attr.get(), 1);
  std::unique_ptr<liq_image, LiqFree> image(
      liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!image) throw std::runtime_error("cannot read the pixels of " + file);
  liq_result* raw = nullptr;
  liq_error quantized = liq_image_quantize(image.get(), attr.get(), &raw);
  // Takes ownership before the error checks, so that every way out frees the result.
  std::unique_ptr<liq_result, LiqFree> result(raw);
  if (quantized == LIQ_QUALITY_TOO_LOW) return false;
  if (quantized != LIQ_OK) throw std::runtime_error("cannot choose a palette for " + file);
  liq_set_dithering_level(result.get(), dithering);
  const size_t w = static_cast<size_t>(width);
  std::vector<uint8_t> indices(w * static_cast<size_t>(height));
  // Dithering must be set before this call, and the palette read after it, since remapping may
  // still adjust the colours.
  if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) !=
      LIQ_OK) {
    throw std::runtime_error("cannot map the pixels of " + file);
  }
  const liq_palette* palette = liq_get_palette(result.get());
  std::vector<uint8_t> plte, trns;
  for (unsigned i = 0; i < palette->count; ++i) {
    // Colour and alpha go to separate chunks but keep the same order, because a pixel's index
    // looks up both.
    plte.insert(plte.end(), {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    trns.push_back(palette->entries[i].a);
  }
  // Entries past the last translucent one are opaque without being listed.
  while (!trns.empty() && trns.back() == 255) trns.pop_back();
  // One index a pixel leaves little for the byte-wise filters; unfiltered rows pack best.
  std::vector<uint8_t> rows((w + 1) * static_cast<size_t>(height));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    // Each row starts with its filter type, here 0 for none, so a picture 96 wide takes 97 bytes a
    // row.
    rows[y * (w + 1)] = 0;
    std::copy_n(&indices[y * w], w, &rows[y * (w + 1) + 1]);
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", Header(width, height, 3));
  Chunk(png, "PLTE", plte);
  // PNG wants the alpha list after the palette and before the pixels. A fully opaque palette has
  // none left to list, so the chunk is dropped.
  if (!trns.empty()) Chunk(png, "tRNS", trns);
  Chunk(png, "IDAT", Deflate(rows, 9, file));
  Chunk(png, "IEND", {});
  WriteFile(file, png);
  return true;
}

// The rows must be packed without gaps, top row first, 4 bytes a pixel, since Filter finds each
// one from the width alone.
void WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
                  int zlibLevel) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", Header(width, height, 6));
  Chunk(png, "IDAT", Deflate(Filter(width, height, rgba), zlibLevel, file));
  Chunk(png, "IEND", {});
  WriteFile(file, png);
}

}  // namespace assetgen
