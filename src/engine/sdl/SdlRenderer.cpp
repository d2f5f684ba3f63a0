#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

namespace {
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

// The pixels whose centres lie between two corners.
SDL_Rect PixelRect(Vec2 a, Vec2 b) {
  auto x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
  auto y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
  auto x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
  auto y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Alignment rows and columns, upper-left first.
int Column(Text::Alignment a) {
  return static_cast<int>(a) % 3;
}
int Row(Text::Alignment a) {
  return static_cast<int>(a) / 3;
}
}  // namespace

bool SdlRenderer::Affine::AxisAligned() const {
  constexpr float kEps = 1e-3f;
  return std::abs(u.y) < kEps && std::abs(v.x) < kEps;
}

namespace {
bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont)
    : renderer(renderer),
      textures(renderer, IsSoftware(renderer)),
      fonts(std::move(defaultFont)),
      layout(fonts) {}

SdlRenderer::~SdlRenderer() {
  ReleaseTextures();
}

void SdlRenderer::ReleaseTextures() {
  textures.Clear();
  for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
  texts.clear();
}

Vec2 SdlRenderer::ToTarget(const Canvas& canvas, Vec2 p) const {
  return box.ScreenToSurface(canvas.CanvasToScreen(p), canvas.screenSize());
}

float SdlRenderer::PixelsPerUnit(const Canvas& canvas) const {
  Vec2 screen = canvas.screenSize();
  if (screen.x <= 0.0f) return 0.0f;
  return canvas.scaleFactor() * static_cast<float>(box.width) / screen.x;
}

SdlRenderer::Affine SdlRenderer::ItemAffine(const DrawItem& item) const {
  Vec2 bl = ToTarget(*item.canvas, item.corners[0]);
  Vec2 tl = ToTarget(*item.canvas, item.corners[1]);
  Vec2 br = ToTarget(*item.canvas, item.corners[3]);
  return {bl, br - bl, tl - bl};
}

bool SdlRenderer::ClipFor(const DrawItem& item, SDL_Rect& clip) const {
  clip = {box.x, box.y, box.width, box.height};
  if (item.clipped) {
    const engine::Rect& c = item.clip;
    Vec2 a = ToTarget(*item.canvas, {c.x, c.y + c.height});
    Vec2 b = ToTarget(*item.canvas, {c.x + c.width, c.y});
    clip = Intersect(clip, PixelRect(a, b));
  }
  return clip.w > 0 && clip.h > 0;
}

void SdlRenderer::Draw(Scene& scene, int width, int height) {
  ++frame;
  box = Letterbox::Fit(width, height);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (box.width > 0 && box.height > 0) {
    for (const DrawItem& item : DrawOrder(scene)) {
      if (!(item.color.a > 0.0f) || !item.canvas) continue;
      if (!ClipFor(item, clip)) continue;
      SDL_RenderSetClipRect(renderer, &clip);
      if (auto* image = dynamic_cast<Image*>(item.graphic)) {
        DrawImage(item, *image);
      } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
        DrawText(item, *text);
      }
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  textures.Sweep();
  SweepTexts();
}

void SdlRenderer::DrawImage(const DrawItem& item, Image& image) {
  auto* rt = image.rectTransform();
  if (!rt) return;
  engine::Rect r = rt->LocalRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const TextureCache::Texture* texture = nullptr;
  if (image.sprite) {
    texture = textures.Get(image.sprite);
    if (!texture) return;
  }

  // Sliced images use the whole rectangle; the others honour preserveAspect.
  engine::Rect area = image.type == Image::Type::Sliced ? r : image.ContentRect();
  Affine at = ItemAffine(item).Sub({(area.x - r.x) / r.width, (area.y - r.y) / r.height,
                                    area.width / r.width, area.height / r.height});
  bool whole = image.type == Image::Type::Simple ||
               (image.type == Image::Type::Filled && image.fillAmount >= 1.0f);
  if (texture && whole && at.AxisAligned() && at.u.x > 0.0f && at.v.y < 0.0f &&
      DrawScaledCopy(image.sprite, at, ToSdl(item.color))) {
    return;
  }
  ImageMesh mesh;
  switch (image.type) {
    case Image::Type::Simple:
      mesh = SimpleMesh();
      break;
    case Image::Type::Sliced: {
      SliceBorder local, uv;
      if (image.sprite && image.sprite->width > 0 && image.sprite->height > 0) {
        const SpriteBorder& b = image.sprite->border;
        float ppu = image.sprite->pixelsPerUnit > 0.0f ? image.sprite->pixelsPerUnit : 1.0f;
        local = {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu};
        auto w = static_cast<float>(image.sprite->width);
        auto h = static_cast<float>(image.sprite->height);
        uv = {b.left / w, b.bottom / h, b.right / w, b.top / h};
      }
      mesh = SlicedMesh({area.width, area.height}, local, uv);
      break;
    }
    case Image::Type::Filled:
      mesh = FilledMesh(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount);
      break;
  }
  DrawMesh(mesh, at, texture, ToSdl(item.color));
}

bool SdlRenderer::DrawScaledCopy(const Handle<Sprite>& sprite, const Affine& at, SDL_Color color) {
  SDL_Rect dst = PixelRect(at.At({0.0f, 1.0f}), at.At({1.0f, 0.0f}));
  bool made = false;
  const TextureCache::Texture* copy = textures.ScaledTo(sprite, dst.w, dst.h, made);
  if (made) SDL_RenderSetClipRect(renderer, &clip);
  if (!copy) return false;
  Tint(*copy, color);
  SDL_RenderCopy(renderer, copy->texture, nullptr, &dst);
  return true;
}

void SdlRenderer::Tint(const TextureCache::Texture& texture, SDL_Color color) {
  SDL_SetTextureColorMod(texture.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture.texture, color.a);
  // Opaque pictures need blending only while faded.
  if (texture.opaque) {
    SDL_SetTextureBlendMode(texture.texture,
                            color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
}

void SdlRenderer::DrawMesh(const ImageMesh& mesh, const Affine& at,
                           const TextureCache::Texture* texture, SDL_Color color) {
  SDL_Texture* tex = texture ? texture->texture : nullptr;
  if (tex) Tint(*texture, color);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  auto vertex = [&](Vec2 pos, Vec2 uv) {
    Vec2 p = at.At(pos);
    vertices.push_back({{p.x, p.y}, color, {uv.x, 1.0f - uv.y}});
  };

  for (const MeshPatch& patch : mesh.patches) {
    if (at.AxisAligned()) {
      // Blits are exact and fast on every renderer; mirrored axes become flips.
      Vec2 a = at.At({patch.pos.x, patch.pos.y + patch.pos.height});
      Vec2 b = at.At({patch.pos.x + patch.pos.width, patch.pos.y});
      // Whole pixels, edge by edge: neighbouring patches meet without a seam, and a picture
      // drawn at its own size is copied rather than resampled.
      SDL_Rect dst = PixelRect(a, b);
      if (dst.w <= 0 || dst.h <= 0) continue;
      if (!tex) {
        // An opaque fill is a plain copy; blending it pixel by pixel costs the software
        // renderer most of a frame on a full-screen panel.
        SDL_SetRenderDrawBlendMode(renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, &dst);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        continue;
      }
      auto tw = static_cast<float>(texture->width);
      auto th = static_cast<float>(texture->height);
      const engine::Rect& uv = patch.uv;
      SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)),
                   static_cast<int>(std::lround((1.0f - uv.y - uv.height) * th)),
                   static_cast<int>(std::lround(uv.width * tw)),
                   static_cast<int>(std::lround(uv.height * th))};
      if (src.w <= 0 || src.h <= 0) continue;
      int flip =
          (at.u.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (at.v.y > 0.0f ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyEx(renderer, tex, &src, &dst, 0.0, nullptr,
                       static_cast<SDL_RendererFlip>(flip));
      continue;
    }
    auto first = static_cast<int>(vertices.size());
    const engine::Rect& p = patch.pos;
    const engine::Rect& uv = patch.uv;
    vertex({p.x, p.y}, {uv.x, uv.y});
    vertex({p.x, p.y + p.height}, {uv.x, uv.y + uv.height});
    vertex({p.x + p.width, p.y + p.height}, {uv.x + uv.width, uv.y + uv.height});
    vertex({p.x + p.width, p.y}, {uv.x + uv.width, uv.y});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
  for (const MeshVertex& v : mesh.triangles) {
    indices.push_back(static_cast<int>(vertices.size()));
    vertex(v.pos, v.uv);
  }
  if (!indices.empty()) {
    SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }
}

const SdlRenderer::CachedText* SdlRenderer::RenderedText(const Text& text, float k,
                                                         Vec2 boxPixels) {
  TextStyle style{text.font ? text.font->file : std::filesystem::path{},
                  0,
                  text.fontStyle,
                  text.fontScript,
                  text.rtl,
                  text.lineSpacing};
  int wrapWidth = text.wrap ? static_cast<int>(boxPixels.x) : 0;
  std::string size;
  if (text.bestFit) {
    size = "fit" + std::to_string(text.bestFitMinSize) + ":" + std::to_string(text.bestFitMaxSize) +
           ":" + std::to_string(static_cast<int>(boxPixels.x)) + "x" +
           std::to_string(static_cast<int>(boxPixels.y)) + ":" + std::to_string(k);
  } else {
    style.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * k)));
    size = std::to_string(style.pixelSize);
  }
  std::string key;
  for (const std::string& part :
       {text.text, style.file.string(), size, std::to_string(static_cast<int>(style.fontStyle)),
        style.script, std::string(style.rtl ? "r" : "l"), std::to_string(style.lineSpacing),
        std::to_string(Column(text.alignment)), std::to_string(wrapWidth)}) {
    key += part;
    key += '\x1f';
  }
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastFrame = frame;
    return it->second.texture ? &it->second : nullptr;
  }

  if (text.bestFit) {
    int fit = layout.BestFit(text.text, style, text.wrap, boxPixels, k, text.bestFitMinSize,
                             text.bestFitMaxSize);
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fit) * k)));
  }
  TextBlock block = layout.Layout(text.text, style, wrapWidth);
  CachedText entry;
  entry.lastFrame = frame;
  if (SDL_Surface* surface = layout.Rasterize(block, Column(text.alignment))) {
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
  }
  if (texts.size() >= kMaxTexts) SweepTexts();
  auto& stored = texts[key] = entry;
  return stored.texture ? &stored : nullptr;
}

void SdlRenderer::DrawText(const DrawItem& item, Text& text) {
  auto* rt = text.rectTransform();
  if (!rt || text.text.empty()) return;
  engine::Rect r = rt->LocalRect();
  float k = PixelsPerUnit(*item.canvas);
  if (r.width <= 0.0f || r.height <= 0.0f || k <= 0.0f) return;
  const CachedText* rendered = RenderedText(text, k, {r.width * k, r.height * k});
  if (!rendered) return;

  float bw = static_cast<float>(rendered->width) / k;
  float bh = static_cast<float>(rendered->height) / k;
  int col = Column(text.alignment);
  int row = Row(text.alignment);
  float bx = col == 0 ? 0.0f : col == 1 ? (r.width - bw) * 0.5f : r.width - bw;
  float by = row == 0 ? r.height - bh : row == 1 ? (r.height - bh) * 0.5f : 0.0f;
  Affine at = ItemAffine(item).Sub({bx / r.width, by / r.height, bw / r.width, bh / r.height});
  TextureCache::Texture texture{rendered->texture, rendered->width, rendered->height};
  DrawMesh(SimpleMesh(), at, &texture, ToSdl(item.color));
}

void SdlRenderer::SweepTexts() {
  bool full = texts.size() >= kMaxTexts;
  for (auto it = texts.begin(); it != texts.end();) {
    bool stale = frame - it->second.lastFrame > kTextKeepFrames;
    // When full, everything not drawn this frame goes.
    if (stale || (full && it->second.lastFrame != frame)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
