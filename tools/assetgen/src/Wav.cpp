/*
 * Converts between float samples and 16-bit PCM WAV bytes. Both directions go through a whole-file
 * byte buffer and the little-endian helpers, so the host's byte order doesn't matter. Writing
 * throws on failure, whereas reading reports it through the valid flag.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Canvas.h"

namespace assetgen {

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
uint32_t Get32(const uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
  // sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

void WriteWav(const std::string& file, const std::vector<float>& samples) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte preamble: 44 header bytes less 8 gives 36.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, kSampleRate);
  Put32(b, kSampleRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the rounded value within int16_t: 0.5 gives 16383.5, stored as 16384,
    // and -3.0 gives -32767.
    double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  MakeParentDirs(file);
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!f) throw std::runtime_error("cannot write " + file);
}

WavInfo ReadWav(const std::string& file) {
  WavInfo info;
  std::ifstream f(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that can't be opened yields an empty buffer and is rejected here.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return info;
  }
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = Get32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    if (pos + 8 + size > b.size()) return info;
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      if (Get16(body) != 1) return info;
      info.channels = Get16(body + 2);
      info.sampleRate = static_cast<int>(Get32(body + 4));
      info.bitsPerSample = Get16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(&b[pos], "data", 4) == 0 && haveFormat && info.bitsPerSample == 16) {
      info.samples.resize(size / 2);
      for (size_t i = 0; i < info.samples.size(); ++i) {
        info.samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
      }
      info.valid = true;
      return info;
    }
    // Chunks are padded to even length, so a 5-byte body advances 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return info;
}

}  // namespace assetgen
