#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/ImageMesh.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
class Image;
}  // namespace engine

namespace engine::sdl {

/// Draws the interface's draw list with an SDL renderer, back to front, into the letterboxed
/// reference canvas of the current target: images (sprite or plain colour; simple, sliced and
/// filled; tinted, faded, rotated and scaled about their pivot) and texts (SDL_ttf with shaping,
/// see TextLayout). Rendered texts are kept as textures by what they show, without their colour,
/// which is applied when drawing; those not drawn for a while are freed. Owned by the host.
///
/// The texts of a text field stay inside its rectangle (a text longer than it shows its end,
/// where the caret is), and a focused field's blinking caret is drawn in the text's colour: after
/// the text, or before the placeholder while the text is empty.
///
/// Frames for the window keep their picture (UpdateFrame): each frame repaints only the pixels that
/// some graphic which appeared, went, changed or moved in the drawing order covers now or covered
/// before, so a match where a pin and a die move costs a fraction of painting the whole canvas.
class SdlRenderer {
 public:
  /// `fallbackFont` names the font resource whose faces every text falls back to after its own
  /// font and the default one; empty for none.
  SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont,
              std::string fallbackFont = {});
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;
  ~SdlRenderer();

  /// The shapes the game's screen may take in a target (see Letterbox::Within); the 480 x 800
  /// reference alone by default.
  void SetScreenShapes(Vec2 narrowestShape, Vec2 widestShape) {
    narrowest = narrowestShape;
    widest = widestShape;
    whole = true;
  }
  /// Where the game's screen sits in a `width` x `height` target.
  Letterbox ScreenBox(int width, int height) const {
    return Letterbox::Within(width, height, narrowest, widest);
  }

  /// Clears the current target (`width` x `height` pixels) to black and draws the whole scene in
  /// the letterbox. Does not present.
  void Draw(Scene& scene, int width, int height);
  /// Brings the kept frame (`width` x `height`) up to date with the scene, repainting only what
  /// changed since the last call; true when some pixel may have changed. When no frame can be
  /// kept it draws the scene onto the current target instead, and says so.
  bool UpdateFrame(Scene& scene, int width, int height);
  /// Copies the kept frame onto the current target. Does not present.
  void ShowFrame();
  /// Copies only the areas the last UpdateFrame repainted onto the current target, which must
  /// still hold the frame before it.
  void ShowChanges();
  /// The areas the last UpdateFrame repainted, in target pixels (the whole target when it could
  /// keep no frame and drew onto the target itself).
  const std::vector<SDL_Rect>& ChangedAreas() const { return changed; }
  /// The next UpdateFrame repaints everything (the kept frame's pixels were lost).
  void Invalidate() {
    painted.clear();
    whole = true;
  }
  /// The kept frame's pixels as 0x00RRGGBB, rows from the top; empty before the first frame.
  std::vector<std::uint32_t> ReadFrame(int& width, int& height);
  /// Forgets every texture (the renderer lost them).
  void ReleaseTextures();

  /// Pixels repainted by UpdateFrame so far, and the pixels of the canvases it was called for.
  double repaintedPixels() const { return repainted; }
  double framePixels() const { return offered; }

  /// A text as the last Draw set it: its rectangle and its block of lines, in target pixels.
  struct TextFit {
    const Text* text = nullptr;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    int width = 0;
    int height = 0;
  };
  /// The texts the last Draw drew, in drawing order, each once.
  const std::vector<TextFit>& drawnTexts() const { return drawn; }

  const TextureCache& sprites() const { return textures; }
  std::size_t cachedTexts() const { return texts.size(); }
  FontLibrary& fontLibrary() { return fonts; }
  TextLayout& textLayout() { return layout; }

  /// Frames a rendered text is kept without being drawn.
  static constexpr std::uint64_t kTextKeepFrames = 120;
  static constexpr std::size_t kMaxTexts = 512;
  /// Bounds of the turned copies: each, all together (pixels), and how many ways of drawing
  /// are remembered.
  static constexpr long long kMaxTurnedCopyPixels = 256 * 256;
  static constexpr long long kMaxTurnedPixels = 1 << 20;
  static constexpr std::size_t kMaxTurned = 1024;
  /// Turned copies held now, and their pixels.
  std::size_t turnedCopies() const {
    return static_cast<std::size_t>(
        std::count_if(turned.begin(), turned.end(), [](auto& t) { return t.second.texture; }));
  }
  long long turnedCopyPixels() const { return turnedPixels; }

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
    /// Pixels in the block: the left and right ends of the first and of the last line, the top
    /// of the last line and the height of one line.
    int firstLeft = 0;
    int firstRight = 0;
    int lastLeft = 0;
    int lastRight = 0;
    int lastTop = 0;
    int lineHeight = 0;
  };
  /// What one graphic put on the kept frame.
  struct Painted {
    /// Everything that decides its pixels, hashed.
    std::uint64_t look = 0;
    /// Target pixels it may have touched.
    SDL_Rect bounds{};
    /// Its place in the frame's drawing order.
    std::size_t order = 0;
    /// The last pass of Changes that found it.
    std::uint64_t seen = 0;
  };

  Vec2 ToTarget(const Canvas& canvas, Vec2 canvasPoint) const;
  Affine ItemAffine(const DrawItem& item) const;
  float PixelsPerUnit(const Canvas& canvas) const;
  bool ClipFor(const DrawItem& item, SDL_Rect& clip) const;
  /// Draws the items, clipped to `area` when there is one, skipping those whose `bounds` miss it.
  void Paint(const std::vector<DrawItem>& items, const SDL_Rect* area,
             const std::vector<SDL_Rect>* bounds);
  void DrawImage(const DrawItem& item, Image& image);
  void DrawText(const DrawItem& item, Text& text);
  /// The part of a text's rectangle it is set in (local units) and where that is on the target: a
  /// text field's texts keep clear of its rim. False for a rectangle with no area.
  bool TextArea(const DrawItem& item, const Text& text, engine::Rect& area, Affine& at) const;
  /// Where a text's rendered block goes; false when it shows nothing.
  bool PlaceText(const DrawItem& item, Text& text, const CachedText*& rendered, Affine& at);
  /// Where the caret of the focused field that `text` belongs to goes, and its colour (the field
  /// text's), when it shows now and this text draws it; `rendered` is the text's block, null when
  /// the text shows nothing.
  bool PlaceCaret(const DrawItem& item, const Text& text, const CachedText* rendered, Affine& caret,
                  Color& color);
  /// The item's look and the pixels it may touch; false when it draws nothing.
  bool Describe(const DrawItem& item, Painted& out);
  /// The areas to repaint to turn the kept frame into one of `items`.
  /// Also sets each item's bounds (empty when it draws nothing) and remembers what is painted.
  std::vector<SDL_Rect> Changes(const std::vector<DrawItem>& items, std::vector<SDL_Rect>& bounds);
  bool EnsureFrame(int width, int height);
  const CachedText* RenderedText(const Text& text, float pixelsPerUnit, Vec2 boxPixels);
  /// Draws the sprite's copy at the rectangle's size, when the cache keeps one.
  bool DrawScaledCopy(const Handle<Sprite>& sprite, const Affine& at, SDL_Color color);
  void Tint(const TextureCache::Texture& texture, SDL_Color color);
  /// `file` names the sprite's picture, for a turned copy of it (below); null for none.
  void DrawMesh(const ImageMesh& mesh, const Affine& at, const TextureCache::Texture* texture,
                SDL_Color color, const std::filesystem::path* file = nullptr);
  /// A picture drawn turned costs the software rasterizer far more than a copy: one turned the
  /// same way on two frames is drawn once into a copy of its own (pixel for pixel what drawing
  /// it gives) and then copied. False when it has none; draw it then.
  bool DrawTurnedCopy(const std::filesystem::path& file, const TextureCache::Texture& texture,
                      const std::vector<SDL_Vertex>& vertices);
  struct TurnedCopy;
  bool MakeTurnedCopy(TurnedCopy& copy, const TextureCache::Texture& texture, int w, int h);
  void SweepTexts();
  void SweepTurned();

  SDL_Renderer* renderer;
  TextureCache textures;
  FontLibrary fonts;
  TextLayout layout;
  std::map<std::string, CachedText> texts;
  /// What a text's key was made of, by text: one that did not change finds its block without
  /// building the key again.
  struct TextParams {
    const Font* font = nullptr;
    /// The pixel size; for best fit, the box and the scale instead.
    int size = 0;
    int fitMin = 0;
    int fitMax = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    float scale = 0.0f;
    Text::FontStyle fontStyle{};
    bool rtl = false;
    bool displayOrder = false;
    float lineSpacing = 0.0f;
    int column = 0;
    int wrapWidth = 0;
    bool operator==(const TextParams&) const = default;
  };
  struct TextMemo {
    TextParams params;
    std::string text;
    std::string fontPath;
    std::string fontFile;
    std::string script;
    std::map<std::string, CachedText>::iterator entry;
    bool held = false;
    /// `textsErased` when it was made: the entry is still there while they are equal.
    std::uint64_t erasedAt = 0;
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<const Text*, TextMemo> textMemos;
  std::uint64_t textsErased = 0;
  std::vector<TextFit> drawn;
  // Only Draw records its texts: the window's frames would only grow the list.
  bool recordTexts = false;
  Letterbox box;
  Vec2 narrowest{480.0f, 800.0f};
  Vec2 widest{480.0f, 800.0f};
  /// The clip of the item being drawn.
  SDL_Rect clip{};
  std::uint64_t frame = 0;

  SDL_Texture* kept = nullptr;
  int keptWidth = 0;
  int keptHeight = 0;
  /// The kept frame must be repainted whole.
  bool whole = true;
  std::vector<SDL_Rect> changed;
  std::unordered_map<const Graphic*, Painted> painted;
  std::uint64_t changesRun = 0;
  struct TurnedCopy {
    SDL_Texture* texture = nullptr;
    /// The texture it was drawn from, and how: positions from the copy's corner.
    SDL_Texture* source = nullptr;
    std::filesystem::path file;
    std::vector<SDL_Vertex> vertices;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<std::uint64_t, TurnedCopy> turned;
  long long turnedPixels = 0;
  double repainted = 0.0;
  double offered = 0.0;
};

}  // namespace engine::sdl
