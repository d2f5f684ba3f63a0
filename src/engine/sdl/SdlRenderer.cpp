#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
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

// FNV-1a over the values that decide a graphic's pixels.
struct LookHash {
  std::uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    Bytes(raw, sizeof(T));
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(Vec2 v) { Add(v.x), Add(v.y); }
  void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

long long Area(const SDL_Rect& r) {
  return static_cast<long long>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  SDL_UnionRect(&a, &b, &out);
  return out;
}

// Few, large areas beat many small ones: every area costs a pass over the drawing list. Two
// areas become one when that paints little more than the two would.
void MergeAreas(std::vector<SDL_Rect>& areas) {
  constexpr long long kSlack = 48 * 48;
  constexpr std::size_t kMaxAreas = 12;
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        SDL_Rect u = Union(areas[i], areas[j]);
        if (Area(u) <= Area(areas[i]) + Area(areas[j]) + kSlack) {
          areas[i] = u;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  while (areas.size() > kMaxAreas) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        long long growth = Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    }
    areas[bi] = Union(areas[bi], areas[bj]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

// Alignment rows and columns, upper-left first. A right-to-left text's lines start at the right,
// so its Left and Right swap.
int Column(const Text& text) {
  int column = static_cast<int>(text.alignment) % 3;
  return text.rtl ? 2 - column : column;
}
int Row(Text::Alignment a) {
  return static_cast<int>(a) / 3;
}

// Canvas units.
constexpr float kCaretWidth = 2.0f;

// Where a block of bw x bh canvas units goes in a text's rectangle `r`: x, y of its lower-left
// corner from the rectangle's. A field's text wider than its box shows its end, where typing goes.
Vec2 BlockCorner(const Text& text, const engine::Rect& r, float bw, float bh, bool fieldText) {
  int col = Column(text);
  int row = Row(text.alignment);
  float bx = col == 0 ? 0.0f : col == 1 ? (r.width - bw) * 0.5f : r.width - bw;
  if (fieldText && bw > r.width) bx = text.rtl ? 0.0f : r.width - bw;
  float by = row == 0 ? r.height - bh : row == 1 ? (r.height - bh) * 0.5f : 0.0f;
  return {bx, by};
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont,
                         std::string fallbackFont)
    : renderer(renderer),
      textures(renderer, IsSoftware(renderer)),
      fonts(std::move(defaultFont), std::move(fallbackFont)),
      layout(fonts) {}

SdlRenderer::~SdlRenderer() {
  ReleaseTextures();
}

void SdlRenderer::ReleaseTextures() {
  if (kept) SDL_DestroyTexture(kept);
  kept = nullptr;
  keptWidth = keptHeight = 0;
  Invalidate();
  textures.Clear();
  for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
  texts.clear();
  textMemos.clear();
  ++textsErased;
  for (auto& [key, t] : turned) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  turned.clear();
  turnedPixels = 0;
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
  auto* text = dynamic_cast<const Text*>(item.graphic);
  if (text && InputField::Showing(*text)) {
    engine::Rect area{};
    Affine at{};
    if (!TextArea(item, *text, area, at)) return false;
    std::array<Vec2, 4> c{at.At({0, 0}), at.At({1, 0}), at.At({0, 1}), at.At({1, 1})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    clip = Intersect(clip, PixelRect(lo, hi));
  }
  return clip.w > 0 && clip.h > 0;
}

bool SdlRenderer::TextArea(const DrawItem& item, const Text& text, engine::Rect& area,
                           Affine& at) const {
  auto* rt = text.rectTransform();
  if (!rt) return false;
  engine::Rect r = rt->LocalRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  area = r;
  at = ItemAffine(item);
  InputField* field = InputField::Showing(text);
  if (!field) return true;
  // Never more than a quarter of the width a side, so that a narrow field still shows text.
  float pad = std::clamp(field->textPadding, 0.0f, r.width * 0.25f);
  area = {r.x + pad, r.y, r.width - 2.0f * pad, r.height};
  at = at.Sub({pad / r.width, 0.0f, area.width / r.width, 1.0f});
  return true;
}

void SdlRenderer::Draw(Scene& scene, int width, int height) {
  ++frame;
  drawn.clear();
  recordTexts = true;
  box = ScreenBox(width, height);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // A capture at a size of its own draws onto a target of its own: no copies at its sizes.
  textures.AllowCopies(SDL_GetRenderTarget(renderer) == nullptr);
  if (box.width > 0 && box.height > 0) Paint(DrawOrder(scene), nullptr, nullptr);
  recordTexts = false;
  SDL_RenderSetClipRect(renderer, nullptr);
  textures.Sweep(frame);
  SweepTexts();
  SweepTurned();
}

bool SdlRenderer::EnsureFrame(int width, int height) {
  if (kept && keptWidth == width && keptHeight == height) return true;
  if (kept) SDL_DestroyTexture(kept);
  kept = nullptr;
  Invalidate();
  if (width <= 0 || height <= 0) return false;
  kept =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!kept) return false;
  SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
  keptWidth = width;
  keptHeight = height;
  return true;
}

bool SdlRenderer::UpdateFrame(Scene& scene, int width, int height) {
  SDL_Texture* screen = SDL_GetRenderTarget(renderer);
  if (!EnsureFrame(width, height) || SDL_SetRenderTarget(renderer, kept) != 0) {
    // No frame can be kept: paint it all, as captures do.
    Invalidate();
    Draw(scene, width, height);
    changed = {SDL_Rect{0, 0, width, height}};
    return true;
  }
  ++frame;
  Letterbox fit = ScreenBox(width, height);
  if (fit.x != box.x || fit.y != box.y || fit.width != box.width || fit.height != box.height) {
    whole = true;
  }
  box = fit;
  textures.AllowCopies(true);
  std::vector<DrawItem> items;
  if (box.width > 0 && box.height > 0) items = DrawOrder(scene);
  std::vector<SDL_Rect> bounds(items.size());
  std::vector<SDL_Rect> areas = Changes(items, bounds);
  if (whole) areas = {SDL_Rect{0, 0, width, height}};
  whole = false;
  for (const SDL_Rect& area : areas) {
    SDL_RenderSetClipRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &area);
    Paint(items, &area, &bounds);
    repainted += static_cast<double>(Area(area));
  }
  offered += static_cast<double>(width) * height;
  SDL_SetRenderTarget(renderer, screen);
  SDL_RenderSetClipRect(renderer, nullptr);
  textures.Sweep(frame);
  SweepTexts();
  SweepTurned();
  changed = std::move(areas);
  return !changed.empty();
}

void SdlRenderer::ShowFrame() {
  if (!kept) return;
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderCopy(renderer, kept, nullptr, nullptr);
}

void SdlRenderer::ShowChanges() {
  if (!kept) return;
  SDL_RenderSetClipRect(renderer, nullptr);
  for (const SDL_Rect& area : changed) SDL_RenderCopy(renderer, kept, &area, &area);
}

std::vector<std::uint32_t> SdlRenderer::ReadFrame(int& width, int& height) {
  width = height = 0;
  std::vector<std::uint32_t> pixels;
  if (!kept) return pixels;
  SDL_Texture* screen = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, kept) != 0) return pixels;
  pixels.resize(static_cast<std::size_t>(keptWidth) * static_cast<std::size_t>(keptHeight));
  int read =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), keptWidth * 4);
  SDL_SetRenderTarget(renderer, screen);
  if (read != 0) return {};
  for (auto& p : pixels) p &= 0xFFFFFFu;
  width = keptWidth;
  height = keptHeight;
  return pixels;
}

std::vector<SDL_Rect> SdlRenderer::Changes(const std::vector<DrawItem>& items,
                                           std::vector<SDL_Rect>& bounds) {
  std::vector<SDL_Rect> areas;
  SDL_Rect inBox{box.x, box.y, box.width, box.height};
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect a = Intersect(r, inBox);
    if (a.w > 0 && a.h > 0) areas.push_back(a);
  };
  // Updated in place, so that a steady frame allocates nothing: an entry not seen in this pass
  // has gone.
  ++changesRun;
  // The highest earlier place of the graphics seen so far: one found below it has been moved
  // above some graphic it was under, or the other way round.
  std::size_t latest = 0;
  bool matched = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Painted p;
    bounds[i] = {};
    if (!Describe(items[i], p)) continue;
    p.order = i;
    p.seen = changesRun;
    bounds[i] = p.bounds;
    auto [it, added] = painted.try_emplace(items[i].graphic, p);
    if (added) {
      add(p.bounds);
    } else if (it->second.seen == changesRun) {
      // Drawn twice: the second is new here; the first stays the one remembered.
      add(p.bounds);
    } else {
      Painted& was = it->second;
      bool reordered = matched && was.order < latest;
      if (reordered || was.look != p.look || !SDL_RectEquals(&was.bounds, &p.bounds)) {
        add(was.bounds);
        add(p.bounds);
      }
      latest = std::max(latest, was.order);
      matched = true;
      was = p;
    }
  }
  for (auto it = painted.begin(); it != painted.end();) {
    if (it->second.seen == changesRun) {
      ++it;
    } else {
      add(it->second.bounds);
      it = painted.erase(it);
    }
  }
  MergeAreas(areas);
  return areas;
}

bool SdlRenderer::Describe(const DrawItem& item, Painted& out) {
  if (!(item.color.a > 0.0f) || !item.canvas || !item.graphic) return false;
  SDL_Rect itemClip{};
  if (!ClipFor(item, itemClip)) return false;
  LookHash h;
  h.Add(item.color);
  h.Add(item.graphic->redrawCount());
  Affine at{};
  // A caret drawn beside a text's block.
  Affine extra{};
  bool hasExtra = false;
  if (auto* image = dynamic_cast<Image*>(item.graphic)) {
    at = ItemAffine(item);
    h.Add(0);
    h.Add(image->sprite.get());
    if (image->sprite) {
      const Sprite& sp = *image->sprite;
      const std::string& file = sp.file.native();
      textures.Touch(file, frame);
      h.Add(file);
      h.Add(sp.width), h.Add(sp.height), h.Add(sp.pixelsPerUnit);
      h.Add(sp.border.left), h.Add(sp.border.bottom), h.Add(sp.border.right), h.Add(sp.border.top);
    }
    h.Add(image->type), h.Add(image->fillMethod), h.Add(image->fillOrigin);
    h.Add(image->fillClockwise), h.Add(image->fillAmount), h.Add(image->preserveAspect);
  } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
    const CachedText* rendered = nullptr;
    bool shows = PlaceText(item, *text, rendered, at);
    Affine caret{};
    Color caretColor;
    bool caretShows = PlaceCaret(item, *text, shows ? rendered : nullptr, caret, caretColor);
    if (!shows && !caretShows) return false;
    h.Add(caretShows);
    if (caretShows) {
      h.Add(caret.origin), h.Add(caret.u), h.Add(caret.v), h.Add(caretColor);
      extra = caret;
      hasExtra = shows;
      if (!shows) at = caret;
    }
    h.Add(1);
    h.Add(text->text);
    h.Add(text->font.get());
    h.Add(text->fontSize), h.Add(text->fontStyle), h.Add(text->alignment);
    h.Add(text->lineSpacing), h.Add(text->wrap), h.Add(text->bestFit);
    h.Add(text->bestFitMinSize), h.Add(text->bestFitMaxSize);
    h.Add(text->fontScript), h.Add(text->rtl), h.Add(text->displayOrder);
    if (shows) h.Add(rendered->width), h.Add(rendered->height);
  } else {
    return false;
  }
  h.Add(at.origin), h.Add(at.u), h.Add(at.v);
  std::array<Vec2, 8> c{at.At({0, 0}), at.At({1, 0}), at.At({0, 1}), at.At({1, 1})};
  std::size_t corners = 4;
  if (hasExtra) {
    for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) c[corners++] = extra.At(p);
  }
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (std::size_t i = 0; i < corners; ++i) {
    Vec2 p = c[i];
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // A pixel of margin for filtering at the edges.
  auto left = static_cast<int>(std::floor(x0)) - 1;
  auto top = static_cast<int>(std::floor(y0)) - 1;
  auto right = static_cast<int>(std::ceil(x1)) + 1;
  auto bottom = static_cast<int>(std::ceil(y1)) + 1;
  out.bounds = Intersect({left, top, right - left, bottom - top}, itemClip);
  h.Add(out.bounds);
  out.look = h.value;
  return out.bounds.w > 0 && out.bounds.h > 0;
}

void SdlRenderer::Paint(const std::vector<DrawItem>& items, const SDL_Rect* area,
                        const std::vector<SDL_Rect>* bounds) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!(item.color.a > 0.0f) || !item.canvas) continue;
    if (bounds && !SDL_HasIntersection(&(*bounds)[i], area)) continue;
    if (!ClipFor(item, clip)) continue;
    if (area) {
      clip = Intersect(clip, *area);
      if (clip.w <= 0 || clip.h <= 0) continue;
    }
    SDL_RenderSetClipRect(renderer, &clip);
    if (auto* image = dynamic_cast<Image*>(item.graphic)) {
      DrawImage(item, *image);
    } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
      DrawText(item, *text);
    }
  }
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
  DrawMesh(mesh, at, texture, ToSdl(item.color), image.sprite ? &image.sprite->file : nullptr);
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
                           const TextureCache::Texture* texture, SDL_Color color,
                           const std::filesystem::path* file) {
  SDL_Texture* tex = texture ? texture->texture : nullptr;
  if (tex) Tint(*texture, color);
  // Corners in target pixels, three to a triangle.
  std::vector<MeshVertex> corners;
  auto place = [&](const MeshVertex& v) { corners.push_back({at.At(v.pos), v.uv}); };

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
    const engine::Rect& p = patch.pos;
    const engine::Rect& uv = patch.uv;
    MeshVertex bl{{p.x, p.y}, {uv.x, uv.y}};
    MeshVertex tl{{p.x, p.y + p.height}, {uv.x, uv.y + uv.height}};
    MeshVertex tr{{p.x + p.width, p.y + p.height}, {uv.x + uv.width, uv.y + uv.height}};
    MeshVertex br{{p.x + p.width, p.y}, {uv.x + uv.width, uv.y}};
    for (const MeshVertex& v : {bl, tl, tr, bl, tr, br}) place(v);
  }
  for (const MeshVertex& v : mesh.triangles) place(v);
  if (corners.empty()) return;

  // SDL's software rasterizer keeps area times texel position in 32 bits: a triangle too big for
  // its picture reads outside it, draws garbage and can crash. Colour alone counts as 256 texels.
  float texels = texture ? static_cast<float>(std::max(texture->width, texture->height)) : 256.0f;
  constexpr float kRasterLimit = static_cast<float>(1 << 27);
  SplitLargeTriangles(corners, std::max(texels, 1.0f), kRasterLimit);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(corners.size());
  for (const MeshVertex& c : corners) {
    vertices.push_back({{c.pos.x, c.pos.y}, color, {c.uv.x, 1.0f - c.uv.y}});
  }
  if (vertices.empty()) return;
  if (file && DrawTurnedCopy(*file, *texture, vertices)) return;
  SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

bool SdlRenderer::DrawTurnedCopy(const std::filesystem::path& file,
                                 const TextureCache::Texture& texture,
                                 const std::vector<SDL_Vertex>& vertices) {
  if (!textures.CopiesAllowed()) return false;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  // The rasterizer cuts positions towards zero: a copy moved by whole pixels rasterizes alike
  // only where nothing is negative.
  if (!(x0 >= 0.0f && y0 >= 0.0f && x1 < 65536.0f && y1 < 65536.0f)) return false;
  auto ox = static_cast<int>(x0);
  auto oy = static_cast<int>(y0);
  int w = static_cast<int>(x1) - ox + 1;
  int h = static_cast<int>(y1) - oy + 1;
  if (static_cast<long long>(w) * h > kMaxTurnedCopyPixels) return false;
  // The colour goes on when the copy is drawn, as it would on a turned picture.
  SDL_Color color = vertices[0].color;
  std::vector<SDL_Vertex> local = vertices;
  for (SDL_Vertex& v : local) {
    v.color = {255, 255, 255, 255};
    // Exact: both are floats and the difference is no finer than the position.
    v.position.x -= static_cast<float>(ox);
    v.position.y -= static_cast<float>(oy);
  }
  LookHash hash;
  hash.Add(file.native());
  for (const SDL_Vertex& v : local) {
    hash.Add(v.position.x), hash.Add(v.position.y), hash.Add(v.tex_coord.x);
    hash.Add(v.tex_coord.y);
  }
  auto [it, inserted] = turned.try_emplace(hash.value);
  bool seen = !inserted;
  TurnedCopy& copy = it->second;
  bool same = !seen || (copy.file == file && copy.vertices.size() == local.size() &&
                        std::equal(local.begin(), local.end(), copy.vertices.begin(),
                                   [](const SDL_Vertex& a, const SDL_Vertex& b) {
                                     return std::memcmp(&a, &b, sizeof a) == 0;
                                   }));
  if (!same) return false;
  bool again = seen && copy.lastFrame != frame;
  copy.lastFrame = frame;
  if (!seen) {
    copy.file = file;
    copy.vertices = std::move(local);
    return false;
  }
  if (copy.texture && copy.source != texture.texture) {
    SDL_DestroyTexture(copy.texture);
    turnedPixels -= static_cast<long long>(copy.width) * copy.height;
    copy.texture = nullptr;
  }
  if (!copy.texture) {
    // Only a picture drawn the same way on two frames gets a copy: a turning one would not.
    if (!again || turnedPixels + static_cast<long long>(w) * h > kMaxTurnedPixels) return false;
    if (!MakeTurnedCopy(copy, texture, w, h)) return false;
  }
  SDL_SetTextureColorMod(copy.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(copy.texture, color.a);
  SDL_Rect dst{ox, oy, copy.width, copy.height};
  SDL_RenderCopy(renderer, copy.texture, nullptr, &dst);
  return true;
}

bool SdlRenderer::MakeTurnedCopy(TurnedCopy& copy, const TextureCache::Texture& texture, int w,
                                 int h) {
  SDL_Texture* made =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, made);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // The texels as they are: blending happens once, when the copy is drawn.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture.texture, &mode);
  SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.texture, 255);
  SDL_RenderGeometry(renderer, texture.texture, copy.vertices.data(),
                     static_cast<int>(copy.vertices.size()), nullptr, 0);
  SDL_SetTextureBlendMode(texture.texture, mode);
  SDL_SetRenderTarget(renderer, previous);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer, &clip);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  copy.texture = made;
  copy.source = texture.texture;
  copy.width = w;
  copy.height = h;
  turnedPixels += static_cast<long long>(w) * h;
  return true;
}

void SdlRenderer::SweepTurned() {
  bool full = turned.size() > kMaxTurned;
  for (auto it = turned.begin(); it != turned.end();) {
    TurnedCopy& t = it->second;
    // Gone with its picture, not drawn for a while, or a first sighting when too many crowd in.
    bool drop = !textures.Holds(t.file.native()) || frame - t.lastFrame > kTextKeepFrames ||
                (full && !t.texture && t.lastFrame != frame);
    if (drop) {
      if (t.texture) SDL_DestroyTexture(t.texture);
      turnedPixels -= static_cast<long long>(t.width) * t.height;
      it = turned.erase(it);
    } else {
      ++it;
    }
  }
}

const SdlRenderer::CachedText* SdlRenderer::RenderedText(const Text& text, float k,
                                                         Vec2 boxPixels) {
  int wrapWidth = text.wrap ? static_cast<int>(boxPixels.x) : 0;
  TextParams params;
  params.font = text.font.get();
  if (text.bestFit) {
    params.fitMin = text.bestFitMinSize;
    params.fitMax = text.bestFitMaxSize;
    params.boxWidth = static_cast<int>(boxPixels.x);
    params.boxHeight = static_cast<int>(boxPixels.y);
    params.scale = k;
  } else {
    params.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * k)));
  }
  params.fontStyle = text.fontStyle;
  params.rtl = text.rtl;
  params.displayOrder = text.displayOrder;
  params.lineSpacing = text.lineSpacing;
  params.column = Column(text);
  params.wrapWidth = wrapWidth;
  static const std::string none;
  const std::string& fontPath = text.font ? text.font->path : none;
  const std::string& fontFile = text.font ? text.font->file.native() : none;
  TextMemo& memo = textMemos[&text];
  memo.lastFrame = frame;
  if (memo.held && memo.erasedAt == textsErased && memo.params == params &&
      memo.text == text.text && memo.fontPath == fontPath && memo.fontFile == fontFile &&
      memo.script == text.fontScript) {
    memo.entry->second.lastFrame = frame;
    return memo.entry->second.texture ? &memo.entry->second : nullptr;
  }
  memo.held = false;

  TextStyle style{text.font ? text.font->file : std::filesystem::path{},
                  text.font ? text.font->faces : std::vector<FontFace>{},
                  0,
                  text.fontStyle,
                  text.fontScript,
                  text.rtl,
                  text.lineSpacing,
                  text.displayOrder};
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
       {text.text, text.font ? text.font->path + "|" + style.file.string() : std::string{}, size,
        std::to_string(static_cast<int>(style.fontStyle)), style.script,
        std::string(style.rtl ? "r" : "l") + (style.displayOrder ? "d" : ""),
        std::to_string(style.lineSpacing), std::to_string(Column(text)),
        std::to_string(wrapWidth)}) {
    key += part;
    key += '\x1f';
  }
  auto remember = [&](std::map<std::string, CachedText>::iterator entry) {
    memo.params = params;
    memo.text = text.text;
    memo.fontPath = fontPath;
    memo.fontFile = fontFile;
    memo.script = text.fontScript;
    memo.entry = entry;
    memo.held = true;
    memo.erasedAt = textsErased;
  };
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastFrame = frame;
    remember(it);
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
  if (!block.lines.empty()) {
    // As Rasterize aligns the lines.
    int col = Column(text);
    auto left = [&](const TextLine& line) {
      return col == 0 ? 0 : col == 1 ? (block.width - line.width) / 2 : block.width - line.width;
    };
    const TextLine& first = block.lines.front();
    const TextLine& last = block.lines.back();
    entry.firstLeft = left(first);
    entry.firstRight = entry.firstLeft + first.width;
    entry.lastLeft = left(last);
    entry.lastRight = entry.lastLeft + last.width;
    entry.lastTop = static_cast<int>(block.lines.size() - 1) * block.lineAdvance;
    entry.lineHeight = block.height - entry.lastTop;
  }
  if (SDL_Surface* surface = layout.Rasterize(block, Column(text))) {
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
  auto [stored, added] = texts.insert_or_assign(key, entry);
  remember(stored);
  return stored->second.texture ? &stored->second : nullptr;
}

bool SdlRenderer::PlaceText(const DrawItem& item, Text& text, const CachedText*& rendered,
                            Affine& at) {
  engine::Rect r{};
  Affine area{};
  if (text.text.empty() || !TextArea(item, text, r, area)) return false;
  float k = PixelsPerUnit(*item.canvas);
  if (k <= 0.0f) return false;
  rendered = RenderedText(text, k, {r.width * k, r.height * k});
  if (!rendered) return false;
  if (recordTexts && (drawn.empty() || drawn.back().text != &text)) {
    drawn.push_back({&text, r.width * k, r.height * k, rendered->width, rendered->height});
  }

  float bw = static_cast<float>(rendered->width) / k;
  float bh = static_cast<float>(rendered->height) / k;
  Vec2 corner = BlockCorner(text, r, bw, bh, InputField::Showing(text) != nullptr);
  at = area.Sub({corner.x / r.width, corner.y / r.height, bw / r.width, bh / r.height});
  return true;
}

bool SdlRenderer::PlaceCaret(const DrawItem& item, const Text& text, const CachedText* rendered,
                             Affine& caret, Color& color) {
  InputField* field = InputField::Showing(text);
  if (!field || !field->caretVisible()) return false;
  auto* hint = dynamic_cast<const Text*>(field->placeholder);
  bool hintShows = field->text().empty() && hint && hint != field->textComponent &&
                   hint->isActiveAndEnabled() && !hint->text.empty();
  // Exactly one of the field's texts draws it: the placeholder while it shows, else the text.
  bool isHint = &text != field->textComponent;
  if (isHint != hintShows) return false;
  engine::Rect r{};
  Affine area{};
  float k = PixelsPerUnit(*item.canvas);
  if (k <= 0.0f || !TextArea(item, text, r, area)) return false;
  float width = std::max(kCaretWidth, 1.0f / k);
  float x = 0.0f;
  float top = 0.0f;
  float height = 0.0f;
  if (rendered && !text.text.empty()) {
    float bw = static_cast<float>(rendered->width) / k;
    float bh = static_cast<float>(rendered->height) / k;
    Vec2 corner = BlockCorner(text, r, bw, bh, true);
    // Typing goes on at the end of the last line; a placeholder is read from its start.
    int px = isHint ? (text.rtl ? rendered->firstRight : rendered->firstLeft)
                    : (text.rtl ? rendered->lastLeft : rendered->lastRight);
    x = corner.x + static_cast<float>(px) / k;
    top = corner.y + bh - static_cast<float>(isHint ? 0 : rendered->lastTop) / k;
    height = static_cast<float>(rendered->lineHeight) / k;
  } else {
    // Nothing typed and no placeholder: a line of the text's size at its alignment point.
    int size = text.bestFit ? std::min(text.fontSize, text.bestFitMaxSize) : text.fontSize;
    height = std::min(r.height, static_cast<float>(std::max(size, 1)) * 1.3f);
    int col = Column(text);
    int row = Row(text.alignment);
    x = col == 0 ? 0.0f : col == 1 ? r.width * 0.5f : r.width;
    top = row == 0 ? r.height : row == 1 ? (r.height + height) * 0.5f : height;
  }
  // Inside the rectangle, which clips the field's texts.
  x = std::clamp(x, width * 0.5f, std::max(width * 0.5f, r.width - width * 0.5f));
  caret = area.Sub({(x - width * 0.5f) / r.width, (top - height) / r.height, width / r.width,
                    height / r.height});
  // The placeholder's grey is for the hint, not for what is typed.
  color = item.color;
  if (field->textComponent) {
    Color own = field->textComponent->color;
    color = {own.r, own.g, own.b, item.color.a};
  }
  return true;
}

void SdlRenderer::DrawText(const DrawItem& item, Text& text) {
  const CachedText* rendered = nullptr;
  Affine at{};
  bool shows = PlaceText(item, text, rendered, at);
  if (shows) {
    TextureCache::Texture texture{rendered->texture, rendered->width, rendered->height};
    DrawMesh(SimpleMesh(), at, &texture, ToSdl(item.color));
  }
  Affine caret{};
  Color caretColor;
  if (PlaceCaret(item, text, shows ? rendered : nullptr, caret, caretColor)) {
    DrawMesh(SimpleMesh(), caret, nullptr, ToSdl(caretColor));
  }
}

void SdlRenderer::SweepTexts() {
  bool full = texts.size() >= kMaxTexts;
  for (auto it = texts.begin(); it != texts.end();) {
    bool stale = frame - it->second.lastFrame > kTextKeepFrames;
    // When full, everything not drawn this frame goes.
    if (stale || (full && it->second.lastFrame != frame)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
      ++textsErased;
    } else {
      ++it;
    }
  }
  std::erase_if(textMemos,
                [&](const auto& m) { return frame - m.second.lastFrame > kTextKeepFrames; });
}

}  // namespace engine::sdl
