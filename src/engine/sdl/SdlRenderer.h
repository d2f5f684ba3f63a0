#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/sdl/ImageMesh.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/DrawOrder.h"

namespace engine {
class Scene;
class Image;
class Text;
}  // namespace engine

namespace engine::sdl {

/// Draws the interface's draw list with an SDL renderer, back to front, into the letterboxed
/// reference canvas of the current target: images (sprite or plain colour; simple, sliced and
/// filled; tinted, faded, rotated and scaled about their pivot) and texts (SDL_ttf with shaping,
/// see TextLayout). Rendered texts are kept as textures by what they show, without their colour,
/// which is applied when drawing; those not drawn for a while are freed. Owned by the host.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;
  ~SdlRenderer();

  /// Clears the current target (`width` x `height` pixels) to black and draws the scene in the
  /// letterbox. Does not present.
  void Draw(Scene& scene, int width, int height);
  /// Forgets every texture (the renderer lost them).
  void ReleaseTextures();

  const TextureCache& sprites() const { return textures; }
  std::size_t cachedTexts() const { return texts.size(); }
  FontLibrary& fontLibrary() { return fonts; }
  TextLayout& textLayout() { return layout; }

  /// Frames a rendered text is kept without being drawn.
  static constexpr std::uint64_t kTextKeepFrames = 120;
  static constexpr std::size_t kMaxTexts = 512;

 private:
  /// Normalized coordinates of a rectangle (0..1, y up) to target pixels.
  struct Affine {
    Vec2 origin;
    Vec2 u;
    Vec2 v;
    Vec2 At(Vec2 p) const { return origin + u * p.x + v * p.y; }
    Affine Sub(const engine::Rect& r) const { return {At({r.x, r.y}), u * r.width, v * r.height}; }
    bool AxisAligned() const;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  Vec2 ToTarget(const Canvas& canvas, Vec2 canvasPoint) const;
  Affine ItemAffine(const DrawItem& item) const;
  float PixelsPerUnit(const Canvas& canvas) const;
  bool ClipFor(const DrawItem& item, SDL_Rect& clip) const;
  void DrawImage(const DrawItem& item, Image& image);
  void DrawText(const DrawItem& item, Text& text);
  const CachedText* RenderedText(const Text& text, float pixelsPerUnit, Vec2 boxPixels);
  /// Draws the sprite's copy at the rectangle's size, when the cache keeps one.
  bool DrawScaledCopy(const Handle<Sprite>& sprite, const Affine& at, SDL_Color color);
  void Tint(const TextureCache::Texture& texture, SDL_Color color);
  void DrawMesh(const ImageMesh& mesh, const Affine& at, const TextureCache::Texture* texture,
                SDL_Color color);
  void SweepTexts();

  SDL_Renderer* renderer;
  TextureCache textures;
  FontLibrary fonts;
  TextLayout layout;
  std::map<std::string, CachedText> texts;
  Letterbox box;
  /// The clip of the item being drawn.
  SDL_Rect clip{};
  std::uint64_t frame = 0;
};

}  // namespace engine::sdl
