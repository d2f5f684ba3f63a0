#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Any asset loaded by its resource path ("Dices/diceModel3/dice/5").
struct Asset {
  virtual ~Asset() = default;
  std::string path;
  std::filesystem::path file;
};

/// The edges of a picture that a sliced image keeps unstretched, in the sprite's pixels.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
};

/// A picture; its pixels are read by the drawing back end when it first draws it.
struct Sprite : Asset {
  int width = 0;
  int height = 0;
  SpriteBorder border;
  /// Sprite pixels per canvas unit: pictures are drawn at twice the reference size.
  float pixelsPerUnit = 2.0f;
};

/// A text resource ("Localization/Language/rules").
struct TextAsset : Asset {
  std::string text;
};

/// A sound clip; length in seconds, from the file.
struct AudioClip : Asset {
  float length = 0.0f;
  int sampleRate = 0;
  int channels = 0;
};

/// One face of a font file; a collection (.ttc) holds several, `index` picks one.
struct FontFace {
  std::filesystem::path file;
  int index = 0;
};

/// A font: a font file, or a chain of faces (a ".font" resource) tried in order for each
/// character, so that one font draws every script its texts use. `file` is the first face's.
struct Font : Asset {
  std::vector<FontFace> faces;
};

template <class T>
using Handle = std::shared_ptr<T>;

/// Loads resources by path from the asset folders (generated first, then authored). Handles are
/// shared; the cache holds one reference, so an asset nobody else holds is unused. A missing
/// resource is an empty handle, never an exception.
class Resources {
 public:
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots() { return roots; }

  static Handle<Sprite> LoadSprite(const std::string& path);
  static Handle<TextAsset> LoadText(const std::string& path);
  static Handle<AudioClip> LoadAudio(const std::string& path);
  static Handle<Font> LoadFont(const std::string& path);

  template <class T>
  static Handle<T> Load(const std::string& path);

  /// Drops the asset from the cache; handles still held keep their copy alive.
  static void Unload(const std::string& path);
  /// Drops every cached asset that no handle outside the cache refers to; returns how many.
  static std::size_t UnloadUnusedAssets();
  static std::size_t LoadedCount() { return cache.size(); }
  static bool IsLoaded(const std::string& path) { return cache.count(path) > 0; }
  static void Clear() { cache.clear(); }
  /// Says once per file that it is damaged; the asset then loads as a missing one.
  static void ReportDamaged(const std::filesystem::path& file, const std::string& what);
  /// Says once per resource path that no asset folder holds it.
  static void ReportMissing(const std::string& path, const std::string& what);
  static inline std::set<std::filesystem::path> damagedReported;

  /// The file for a path, trying the given extensions in each root.
  static std::filesystem::path Locate(const std::string& path,
                                      std::initializer_list<const char*> extensions);

 private:
  static SpriteBorder BorderOf(const std::string& path);
  static inline std::vector<std::filesystem::path> roots;
  static inline std::map<std::string, std::shared_ptr<Asset>> cache;
  // Nine-slice borders from each root's "slices.txt", read once per set of roots.
  static inline std::map<std::string, SpriteBorder> borders;
  static inline bool bordersRead = false;
};

template <>
inline Handle<Sprite> Resources::Load<Sprite>(const std::string& p) {
  return LoadSprite(p);
}
template <>
inline Handle<TextAsset> Resources::Load<TextAsset>(const std::string& p) {
  return LoadText(p);
}
template <>
inline Handle<AudioClip> Resources::Load<AudioClip>(const std::string& p) {
  return LoadAudio(p);
}
template <>
inline Handle<Font> Resources::Load<Font>(const std::string& p) {
  return LoadFont(p);
}

}  // namespace engine
