/*
 * Turns resource paths into shared, cached assets. Each loader looks in the cache, asks `Locate`
 * for a file in the root folders, reads what it needs and stores the result under the path.
 * Pictures and sounds are only measured here: size from the PNG header, length from the WAV or Ogg
 * structure. A failed load is not cached, so the next call looks on disk again, while a shared set
 * keeps the log to one line per path or file. The state is static and unlocked, so calls must not
 * overlap between threads.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// PNG stores its numbers high byte first, unlike WAV and Ogg, which use the Little helpers.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Each byte is widened to unsigned before the shift, so a high top byte cannot run into a sign
// bit. The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t Little32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::uint16_t Little16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Reads the size from a PNG's header chunk without decoding the picture.
bool ReadPngSize(const std::filesystem::path& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  // Signature (8 bytes), chunk length and type (8), then width at offset 16 and height at 20; a
  // shorter file fails the read.
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSig), std::end(kSig), head.begin())) return false;
  w = static_cast<int>(BigEndian32(&head[16]));
  h = static_cast<int>(BigEndian32(&head[20]));
  return true;
}

// Finds the length of a PCM WAV file by walking its chunks.
bool ReadWavInfo(const std::filesystem::path& file, AudioClip& clip) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
  if (std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
      std::string(riff.begin() + 8, riff.end()) != "WAVE") {
    return false;
  }
  // Stays 0 until a "fmt " chunk is read, which is how a "data" chunk that comes first is refused
  // instead of dividing by zero.
  std::uint32_t byteRate = 0;
  std::array<unsigned char, 8> chunk{};
  while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
    std::string id(chunk.begin(), chunk.begin() + 4);
    std::uint32_t size = Little32(&chunk[4]);
    if (id == "fmt ") {
      std::array<unsigned char, 16> fmt{};
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
      clip.channels = Little16(&fmt[2]);
      clip.sampleRate = static_cast<int>(Little32(&fmt[4]));
      byteRate = Little32(&fmt[8]);
      // Skips what the format chunk holds beyond the 16 bytes read, plus the pad byte after an odd
      // size: 18 skips 2, and 17 skips 1 + 1.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (byteRate == 0) return false;
      // Taken from the chunk header without reading the samples: 176400 bytes at 88200 bytes a
      // second is 2 seconds.
      clip.length = static_cast<float>(static_cast<double>(size) / byteRate);
      return true;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  // The chunks ran out before any "data" chunk, so there is no length to give.
  return false;
}

std::uint64_t Little64(const unsigned char* p) {
  return std::uint64_t{Little32(p)} | (std::uint64_t{Little32(p + 4)} << 32);
}

// Ogg's checksum works from the high bit down, starts at 0 and has no final inversion, so a common
// zip-style CRC-32 routine would not match it. The table is built once, on the first call.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

// Finds the length of an Ogg Vorbis file from its pages alone: the identification header gives
// the channels and rate, the last page's granule position the sample count. Every page must be
// whole, with its checksum right, and the stream must end with its last page; a cut or damaged
// file is refused rather than given a wrong length.
bool ReadOggInfo(const std::filesystem::path& file, AudioClip& clip) {
  // The whole file is read into memory below, so its size is capped at 64 MiB first.
  constexpr std::uintmax_t kMaxBytes = 64u << 20;
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) return false;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()))) {
    return false;
  }
  constexpr std::size_t kHeader = 27;
  std::size_t pos = 0;
  std::uint32_t serial = 0;
  std::uint64_t granule = 0;
  bool first = true, ended = false;
  // `pos` is at the start of a page on each pass, and each check on the remaining length comes
  // before the bytes it covers are read.
  while (pos < b.size()) {
    // Bytes after the page flagged as last are refused too, which is why `ended` is tested at the
    // top of the next pass.
    if (ended || b.size() - pos < kHeader || std::memcmp(&b[pos], "OggS", 4) != 0 ||
        b[pos + 4] != 0) {
      return false;
    }
    std::size_t segments = b[pos + 26];
    if (b.size() - pos - kHeader < segments) return false;
    std::size_t body = 0;
    // The body length is the sum of the segment table's bytes, at most 255 * 255 = 65025.
    for (std::size_t i = 0; i < segments; ++i) body += b[pos + kHeader + i];
    std::size_t pageSize = kHeader + segments + body;
    if (b.size() - pos < pageSize) return false;
    std::vector<unsigned char> page(b.begin() + static_cast<std::ptrdiff_t>(pos),
                                    b.begin() + static_cast<std::ptrdiff_t>(pos + pageSize));
    std::uint32_t stored = Little32(&page[22]);
    // The checksum is defined over the page with its own field set to zero; this is done on a
    // copy, so the file's bytes in `b` stay as read.
    std::fill(page.begin() + 22, page.begin() + 26, 0);
    if (OggCrc(page.data(), page.size()) != stored) return false;
    std::uint32_t pageSerial = Little32(&b[pos + 14]);
    const unsigned char* data = &b[pos + kHeader + segments];
    // The length test must stay in front: it guards the fixed offsets read from the packet here
    // and just below.
    if (first) {
      // The identification packet fills the first page on its own.
      if (body < 30 || data[0] != 1 || std::memcmp(data + 1, "vorbis", 6) != 0 ||
          Little32(data + 7) != 0) {
        return false;
      }
      clip.channels = data[11];
      clip.sampleRate = static_cast<int>(Little32(data + 12));
      if (clip.channels == 0 || clip.sampleRate <= 0) return false;
      serial = pageSerial;
      first = false;
    } else if (pageSerial != serial) {
      return false;
    }
    std::uint64_t pageGranule = Little64(&b[pos + 6]);
    // A page on which no packet ends carries no position.
    if (pageGranule != ~std::uint64_t{0}) granule = pageGranule;
    // Bit 0x04 of the header type marks the stream's last page.
    ended = (b[pos + 5] & 0x04) != 0;
    pos += pageSize;
  }
  if (!ended) return false;
  // The granule position counts samples per channel, so the channel count plays no part: 441000 at
  // 44100 Hz is 10 seconds.
  clip.length = static_cast<float>(static_cast<double>(granule) / clip.sampleRate);
  return true;
}

// Gives null both for an absent key and for an entry of another asset type. In the second case the
// loader goes to disk, and its result replaces the entry under that key.
template <class T>
Handle<T> Cached(std::map<std::string, std::shared_ptr<Asset>>& cache, const std::string& key) {
  auto it = cache.find(key);
  if (it == cache.end()) return nullptr;
  return std::dynamic_pointer_cast<T>(it->second);
}

}  // namespace

// All that was derived from the old folders is dropped with them: assets, borders and the record
// of reports, so a file still missing is logged again. Handles held elsewhere keep their assets.
void Resources::SetRoots(std::vector<std::filesystem::path> r) {
  roots = std::move(r);
  cache.clear();
  borders.clear();
  bordersRead = false;
  damagedReported.clear();
}

// Shares `damagedReported` with `ReportDamaged`; the keys differ, a resource path here and a file
// path there.
void Resources::ReportMissing(const std::string& path, const std::string& what) {
  // Without asset folders (the simulator plays without pictures) nothing is missing.
  if (roots.empty() || !damagedReported.insert(path).second) return;
  Log::Error(what + " " + path + " is missing from the game's assets and is left out");
}

void Resources::ReportDamaged(const std::filesystem::path& file, const std::string& what) {
  if (!damagedReported.insert(file).second) return;
  Log::Error(what + " " + file.string() + " is damaged and is left out, as a missing one would be");
}

SpriteBorder Resources::BorderOf(const std::string& path) {
  if (!bordersRead) {
    // Set before reading, so a root without the list does not cause another attempt on each
    // sprite.
    bordersRead = true;
    // One sprite a line: "Sprites/button 40 40 40 40" (left bottom right top, in pixels).
    for (auto& root : roots) {
      std::ifstream in(root / "slices.txt");
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        SpriteBorder b;
        if (words >> name >> b.left >> b.bottom >> b.right >> b.top && name[0] != '#') {
          // `emplace` keeps the first entry for a name, so an earlier root wins, as it does in
          // `Locate`. A line with fewer than four numbers is skipped.
          borders.emplace(name, b);
        }
      }
    }
  }
  auto it = borders.find(path);
  return it == borders.end() ? SpriteBorder{} : it->second;
}

// Roots are the outer loop, so a ".wav" in the first root is chosen before an ".ogg" in the
// second. An empty path means not found.
std::filesystem::path Resources::Locate(const std::string& path,
                                        std::initializer_list<const char*> extensions) {
  // Resource paths are the game's own, but never let one climb out of the asset folders.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  for (auto& root : roots) {
    for (const char* ext : extensions) {
      std::filesystem::path f = root / (path + ext);
      // The error_code overload makes an unreadable entry count as no file instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(f, ec)) return f;
    }
  }
  return {};
}

Handle<Sprite> Resources::LoadSprite(const std::string& path) {
  if (auto hit = Cached<Sprite>(cache, path)) return hit;
  auto file = Locate(path, {".png"});
  if (file.empty()) {
    ReportMissing(path, "The picture");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->path = path;
  s->file = file;
  // On failure the half-filled sprite is dropped before it reaches the cache.
  if (!ReadPngSize(file, s->width, s->height)) {
    ReportDamaged(file, "The picture");
    return nullptr;
  }
  s->border = BorderOf(path);
  cache[path] = s;
  return s;
}

Handle<TextAsset> Resources::LoadText(const std::string& path) {
  if (auto hit = Cached<TextAsset>(cache, path)) return hit;
  // The empty extension comes last, so a path that already carries its own, such as "a/b.xml", is
  // tried as written.
  auto file = Locate(path, {".txt", ".csv", ".json", ""});
  if (file.empty()) {
    ReportMissing(path, "The text");
    return nullptr;
  }
  // Binary mode keeps line endings and the byte count as they are in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto t = std::make_shared<TextAsset>();
  t->path = path;
  t->file = file;
  t->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  cache[path] = t;
  return t;
}

Handle<AudioClip> Resources::LoadAudio(const std::string& path) {
  if (auto hit = Cached<AudioClip>(cache, path)) return hit;
  auto file = Locate(path, {".ogg", ".wav"});
  if (file.empty()) {
    ReportMissing(path, "The sound");
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->file = file;
  // `Locate` can return only the two extensions given above, so whatever is not ".ogg" is read as
  // WAV.
  bool read = file.extension() == ".ogg" ? ReadOggInfo(file, *c) : ReadWavInfo(file, *c);
  if (!read) {
    ReportDamaged(file, "The sound");
    return nullptr;
  }
  cache[path] = c;
  return c;
}

// A plain font file becomes a chain of one face with index 0, so users of `faces` need no second
// case.
Handle<Font> Resources::LoadFont(const std::string& path) {
  if (auto hit = Cached<Font>(cache, path)) return hit;
  auto file = Locate(path, {".font", ".ttf", ".otf", ".ttc"});
  if (file.empty()) {
    ReportMissing(path, "The font");
    return nullptr;
  }
  auto f = std::make_shared<Font>();
  f->path = path;
  if (file.extension() == ".font") {
    // One face a line: its resource path and, for a collection, the face's index. A face that
    // is not there is left out, so the chain still draws what the others can.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string facePath;
      int index = 0;
      if (!(words >> facePath) || facePath[0] == '#') continue;
      // A failed extraction means the line has no usable number, and the first face is taken.
      if (!(words >> index)) index = 0;
      auto faceFile = Locate(facePath, {".ttf", ".otf", ".ttc"});
      if (!faceFile.empty()) f->faces.push_back({faceFile, std::max(0, index)});
    }
    // A chain without a single face gives an empty handle, which also keeps `front()` below valid.
    if (f->faces.empty()) return nullptr;
  } else {
    f->faces.push_back({file, 0});
  }
  f->file = f->faces.front().file;
  cache[path] = f;
  return f;
}

void Resources::Unload(const std::string& path) {
  cache.erase(path);
}

std::size_t Resources::UnloadUnusedAssets() {
  // A count of 1 is the cache's own reference.
  return std::erase_if(cache, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace engine
