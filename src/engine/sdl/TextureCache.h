#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace engine::sdl {

/// The renderer's copies of sprite pictures, loaded from Sprite::file with SDL_image the first time
/// a sprite is drawn and shared by every sprite of the same file. A texture lives as long as some
/// Sprite of its file does: once the resource cache and every image have let go of them, the next
/// sweep frees it. A picture that has not been on screen for `kIdleFrames` frames is freed too,
/// and loaded again when it shows again: the pictures a long session shows only now and then do
/// not pile up. A file that does not load is logged once and drawn as nothing.
///
/// Pictures without transparent pixels are kept opaque, in the window's own pixel format, so that
/// copying them needs no blending. For the software renderer, which scales every pixel of every
/// frame on the CPU, a picture drawn at the same size twice also gets a copy scaled to that size
/// once, with filtering, which is then copied pixel for pixel. A picture keeps copies at up to
/// `kMaxSizes` sizes (one drawn at two sizes, or pulsing between a few, is not scaled again and
/// again); all copies but each picture's latest share `kMaxExtraPixels`, and one not drawn for
/// `kIdleFrames` frames is dropped.
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, bool keepScaledCopies)
      : renderer(renderer), scaledCopies(keepScaledCopies) {}
  ~TextureCache() { Clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// No pixel is transparent: drawn without blending unless faded.
    bool opaque = false;
  };

  /// The sprite's texture, or null when its file does not load.
  const Texture* Get(const Handle<Sprite>& sprite);
  /// The whole of `sprite`'s texture scaled to `width` x `height`, when that size is kept (or was
  /// asked for before, and is made now); null otherwise. Making one changes the
  /// render target for a moment: `made` tells the caller to set its clip rectangle again.
  const Texture* ScaledTo(const Handle<Sprite>& sprite, int width, int height, bool& made);
  /// Whether ScaledTo may make copies now (not while a capture draws at a size of its own).
  void AllowCopies(bool allow) { copiesAllowed = allow; }
  bool CopiesAllowed() const { return copiesAllowed; }
  /// The sprite's picture is on screen in frame `frame` (drawn or kept from an earlier frame).
  void Touch(const std::string& file, std::uint64_t frame);
  /// Ends frame `frame`: frees the textures whose sprites are all gone or that have been off
  /// screen for more than kIdleFrames frames.
  void Sweep(std::uint64_t frame);
  static constexpr std::uint64_t kIdleFrames = 600;
  /// Frees everything (the renderer lost its textures, or is going away).
  void Clear();
  std::size_t size() const { return entries.size(); }
  /// How many pictures have a scaled copy now.
  std::size_t ScaledCopies() const;
  /// How many scaled copies have been made in all.
  std::uint64_t CopiesMade() const { return made; }
  static constexpr std::size_t kMaxSizes = 8;
  static constexpr long long kMaxExtraPixels = 1 << 22;
  bool Holds(const std::string& file) const { return entries.count(file) > 0; }

 private:
  // A size asked for: its copy is made when it is asked for again.
  struct Scaled {
    Texture copy;
    std::uint64_t lastUse = 0;
    // Counted in scaledPixels: made while the picture had a copy already.
    bool extra = false;
  };
  struct Entry {
    Texture texture;
    std::vector<Scaled> scaled;
    std::uint64_t lastUse = 0;
    std::vector<std::weak_ptr<Sprite>> users;
  };
  void Free(Entry& e);
  void Drop(Scaled& s);
  Texture Load(const std::string& file) const;
  Texture MakeScaled(const Texture& from, int width, int height) const;

  SDL_Renderer* renderer;
  bool scaledCopies;
  bool copiesAllowed = true;
  std::uint64_t now = 0;
  std::uint64_t made = 0;
  long long scaledPixels = 0;
  std::map<std::string, Entry> entries;
};

}  // namespace engine::sdl
