/*
 * Keeps one renderer texture per picture file, with optional copies scaled to the sizes being
 * drawn. Get loads a file and creates its entry; ScaledTo only finds entries that Get has filled,
 * so it has to come after. Touch and Sweep advance the shared frame number that stamps every use,
 * and Sweep frees what has no sprite left or has gone unused too long. Returned pointers refer to
 * storage inside the cache and last only until that entry or copy is dropped.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine::sdl {

namespace {
// Compares ownership, not addresses, so an expired user never matches a new sprite that happens to
// reuse its memory.
bool SameObject(const std::weak_ptr<Sprite>& a, const Handle<Sprite>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// Needs a 32-bit ARGB surface, with alpha in the top byte.
bool AllOpaque(const SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}
}  // namespace

// Returns a null texture at any failure, which is the field callers test. The picture is first
// converted to ARGB so that its alpha can be checked, then to a format without alpha if every
// pixel is opaque.
TextureCache::Texture TextureCache::Load(const std::string& file) const {
  Texture t;
  SDL_Surface* loaded = file.empty() ? nullptr : IMG_Load(file.c_str());
  if (!loaded) return t;
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!pixels) return t;
  t.opaque = AllOpaque(pixels);
  if (t.opaque) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(pixels);
    if (!rgb) return t;
    pixels = rgb;
  }
  t.texture = SDL_CreateTextureFromSurface(renderer, pixels);
  t.width = pixels->w;
  t.height = pixels->h;
  SDL_FreeSurface(pixels);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

const TextureCache::Texture* TextureCache::Get(const Handle<Sprite>& sprite) {
  if (!sprite) return nullptr;
  const std::string& file = sprite->file.native();
  // Inserts even when the load then fails; the entry left behind stops the file from being loaded
  // and logged again at each draw.
  auto [it, inserted] = entries.try_emplace(file);
  Entry& e = it->second;
  // A new entry starts at the current frame instead of 0, or the next sweep could take it for
  // idle.
  e.lastUse = std::max(e.lastUse, now);
  if (inserted) {
    e.texture = Load(file);
    if (!e.texture.texture) {
      Log::Error("Sprite " + sprite->path + ": cannot load '" + file + "': " + IMG_GetError());
    }
  }
  // Each sprite is listed once, however often it is drawn; Sweep uses the list to see whether
  // anyone still needs the file.
  if (std::none_of(e.users.begin(), e.users.end(),
                   [&](const std::weak_ptr<Sprite>& u) { return SameObject(u, sprite); })) {
    e.users.push_back(sprite);
  }
  return e.texture.texture ? &e.texture : nullptr;
}

// Draws the source into a new target texture of the same format, then gives the renderer its
// previous target back.
TextureCache::Texture TextureCache::MakeScaled(const Texture& from, int width, int height) const {
  Texture t{nullptr, width, height, from.opaque};
  Uint32 format = 0;
  SDL_QueryTexture(from.texture, &format, nullptr, nullptr, nullptr);
  t.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t.texture) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, t.texture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // A straight filtered copy: the pixels, alpha included, not blended onto anything.
  SDL_SetTextureBlendMode(from.texture, SDL_BLENDMODE_NONE);
  // A tint or fade left over from an earlier draw would otherwise be baked into the copy.
  SDL_SetTextureColorMod(from.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(from.texture, 255);
  SDL_RenderCopy(renderer, from.texture, nullptr, nullptr);
  SDL_SetTextureBlendMode(from.texture, from.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer, previous);
  SDL_SetTextureBlendMode(t.texture, t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return t;
}

// The first request for a size only records it and returns null; the second makes the copy, and
// later ones reuse it. Recorded sizes without a texture count towards kMaxSizes too.
const TextureCache::Texture* TextureCache::ScaledTo(const Handle<Sprite>& sprite, int width,
                                                    int height, bool& madeNow) {
  madeNow = false;
  if (!scaledCopies || !sprite || width <= 0 || height <= 0) return nullptr;
  auto it = entries.find(sprite->file.native());
  if (it == entries.end() || !it->second.texture.texture) return nullptr;
  Entry& e = it->second;
  auto size = std::find_if(e.scaled.begin(), e.scaled.end(), [&](const Scaled& s) {
    return s.copy.width == width && s.copy.height == height;
  });
  if (size != e.scaled.end() && size->copy.texture) {
    size->lastUse = now;
    return &size->copy;
  }
  // Copies that exist are still served while making them is off, but new sizes are not even
  // recorded.
  if (!copiesAllowed) return nullptr;
  // Kept frames repaint a picture only where something changed, so asks of one size may be
  // frames apart; a size asked for only once (a picture growing) gets no copy.
  if (size == e.scaled.end()) {
    if (e.scaled.size() >= kMaxSizes) {
      auto oldest =
          std::min_element(e.scaled.begin(), e.scaled.end(),
                           [](const Scaled& a, const Scaled& b) { return a.lastUse < b.lastUse; });
      // Dropped before the erase, since a Scaled does not free its texture or return its pixels by
      // itself.
      Drop(*oldest);
      e.scaled.erase(oldest);
    }
    Scaled asked;
    asked.copy.width = width;
    asked.copy.height = height;
    asked.lastUse = now;
    e.scaled.push_back(asked);
    return nullptr;
  }
  size->lastUse = now;
  // A picture's first copy is outside the shared budget; only further ones count. The limit of
  // 4194304 pixels holds four extra copies of 1024 x 1024, and a fifth is refused until space is
  // freed.
  bool extra = std::any_of(e.scaled.begin(), e.scaled.end(),
                           [](const Scaled& s) { return s.copy.texture != nullptr; });
  long long pixels = static_cast<long long>(width) * height;
  if (extra && scaledPixels + pixels > kMaxExtraPixels) return nullptr;
  size->copy = MakeScaled(e.texture, width, height);
  madeNow = true;
  if (!size->copy.texture) {
    // MakeScaled returned zero sizes; putting the requested ones back lets the next request find
    // this record and try again.
    size->copy.width = width;
    size->copy.height = height;
    return nullptr;
  }
  ++made;
  // Remembered so that Drop subtracts exactly what was added here.
  size->extra = extra;
  if (extra) scaledPixels += pixels;
  return &size->copy;
}

// Does nothing without a texture, so calling it twice cannot subtract the pixels twice.
void TextureCache::Drop(Scaled& s) {
  if (!s.copy.texture) return;
  SDL_DestroyTexture(s.copy.texture);
  s.copy.texture = nullptr;
  if (s.extra) scaledPixels -= static_cast<long long>(s.copy.width) * s.copy.height;
  s.extra = false;
}

// Has to run before an entry is erased, because the map does not destroy textures.
void TextureCache::Free(Entry& e) {
  if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
  for (Scaled& s : e.scaled) Drop(s);
  e.texture = {};
  e.scaled.clear();
}

// Moves the clock even when the file has no entry, and never creates one.
void TextureCache::Touch(const std::string& file, std::uint64_t frame) {
  now = frame;
  if (auto it = entries.find(file); it != entries.end()) it->second.lastUse = frame;
}

void TextureCache::Sweep(std::uint64_t frame) {
  now = frame;
  for (auto it = entries.begin(); it != entries.end();) {
    auto& users = it->second.users;
    std::erase_if(users, [](const std::weak_ptr<Sprite>& u) { return u.expired(); });
    // A file that does not load stays, so that it is not logged again.
    bool idle = it->second.texture.texture && frame > it->second.lastUse + kIdleFrames;
    // Files that did not load also go once their sprites are gone, so a later sprite of that file
    // tries again.
    if (users.empty() || idle) {
      Free(it->second);
      it = entries.erase(it);
      continue;
    }
    // A size can go idle while its picture is still drawn at another. Recorded requests expire
    // here as well, so a second request must come within kIdleFrames to get a copy.
    std::erase_if(it->second.scaled, [&](Scaled& s) {
      if (frame <= s.lastUse + kIdleFrames) return false;
      Drop(s);
      return true;
    });
    ++it;
  }
}

// Counts pictures, not copies: one with three sizes counts once.
std::size_t TextureCache::ScaledCopies() const {
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](auto& e) {
    return std::any_of(e.second.scaled.begin(), e.second.scaled.end(),
                       [](const Scaled& s) { return s.copy.texture != nullptr; });
  }));
}

// Each Drop returns its share, so the extra pixel count is back at zero afterwards; the total of
// copies made is kept.
void TextureCache::Clear() {
  for (auto& [file, e] : entries) Free(e);
  entries.clear();
}

}  // namespace engine::sdl
