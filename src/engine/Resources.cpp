#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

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
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (byteRate == 0) return false;
      clip.length = static_cast<float>(static_cast<double>(size) / byteRate);
      return true;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return false;
}

template <class T>
Handle<T> Cached(std::map<std::string, std::shared_ptr<Asset>>& cache, const std::string& key) {
  auto it = cache.find(key);
  if (it == cache.end()) return nullptr;
  return std::dynamic_pointer_cast<T>(it->second);
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> r) {
  roots = std::move(r);
  cache.clear();
  borders.clear();
  bordersRead = false;
  damagedReported.clear();
}

void Resources::ReportDamaged(const std::filesystem::path& file, const std::string& what) {
  if (!damagedReported.insert(file).second) return;
  Log::Error(what + " " + file.string() + " is damaged and is left out, as a missing one would be");
}

SpriteBorder Resources::BorderOf(const std::string& path) {
  if (!bordersRead) {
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
          borders.emplace(name, b);
        }
      }
    }
  }
  auto it = borders.find(path);
  return it == borders.end() ? SpriteBorder{} : it->second;
}

std::filesystem::path Resources::Locate(const std::string& path,
                                        std::initializer_list<const char*> extensions) {
  // Resource paths are the game's own, but never let one climb out of the asset folders.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  for (auto& root : roots) {
    for (const char* ext : extensions) {
      std::filesystem::path f = root / (path + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(f, ec)) return f;
    }
  }
  return {};
}

Handle<Sprite> Resources::LoadSprite(const std::string& path) {
  if (auto hit = Cached<Sprite>(cache, path)) return hit;
  auto file = Locate(path, {".png"});
  if (file.empty()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->path = path;
  s->file = file;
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
  auto file = Locate(path, {".txt", ".csv", ".json", ""});
  if (file.empty()) return nullptr;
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
  auto file = Locate(path, {".wav"});
  if (file.empty()) return nullptr;
  auto c = std::make_shared<AudioClip>();
  c->path = path;
  c->file = file;
  if (!ReadWavInfo(file, *c)) {
    ReportDamaged(file, "The sound");
    return nullptr;
  }
  cache[path] = c;
  return c;
}

Handle<Font> Resources::LoadFont(const std::string& path) {
  if (auto hit = Cached<Font>(cache, path)) return hit;
  auto file = Locate(path, {".font", ".ttf", ".otf", ".ttc"});
  if (file.empty()) return nullptr;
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
      if (!(words >> index)) index = 0;
      auto faceFile = Locate(facePath, {".ttf", ".otf", ".ttc"});
      if (!faceFile.empty()) f->faces.push_back({faceFile, std::max(0, index)});
    }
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
  return std::erase_if(cache, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace engine
