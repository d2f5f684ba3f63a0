#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

/// Opens fonts through SDL_ttf and keeps the recent ones open, by file, face, pixel size and
/// style. Bold and italic use the family's own files ("NotoSans-Bold.ttf" beside
/// "NotoSans-Regular.ttf") when they exist and SDL_ttf's synthetic styles otherwise. A file that
/// does not open is logged once and replaced by the default font. The default chain (the faces
/// every text falls back to, after its own) is the default font followed by the faces of the
/// font resource `fallbackResource`, read the first time it is needed. Owned by the renderer;
/// needs TTF_Init.
class FontLibrary {
 public:
  explicit FontLibrary(std::filesystem::path defaultFont, std::string fallbackResource = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The font, or the default one when `file` is empty or does not open; null when neither opens.
  TTF_Font* Get(const std::filesystem::path& file, int pixelSize, Text::FontStyle style) {
    return GetFace({file, 0}, pixelSize, style);
  }
  /// One face of a file (a collection's by its index), as Get.
  TTF_Font* GetFace(const FontFace& face, int pixelSize, Text::FontStyle style);
  TTF_Font* Default(int pixelSize, Text::FontStyle style) { return Get({}, pixelSize, style); }
  /// The default font's file; until DefaultChain has been read, as given.
  const std::filesystem::path& defaultFile() const { return defaultPath; }
  /// The default font and then the fallback resource's faces.
  const std::vector<FontFace>& DefaultChain();
  std::size_t OpenCount() const { return fonts.size(); }

  /// Fonts kept open at once; the least recently used one closes first.
  static constexpr std::size_t kMaxOpen = 64;

 private:
  using Key = std::tuple<std::string, int, int, int>;
  struct Entry {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  TTF_Font* Open(const FontFace& face, int pixelSize, Text::FontStyle style);
  void EvictOne();

  std::filesystem::path defaultPath;
  std::string fallbackResource;
  std::vector<FontFace> chain;
  bool chainRead = false;
  std::map<Key, Entry> fonts;
  std::set<std::string> failed;
  std::uint64_t uses = 0;
};

/// How a text is set: its font's faces (or one file; neither for the default), the size in pixels
/// and the shaping.
struct TextStyle {
  std::filesystem::path file;
  std::vector<FontFace> faces;
  int pixelSize = 14;
  Text::FontStyle fontStyle = Text::FontStyle::Normal;
  /// ISO 15924, empty for none.
  std::string script;
  bool rtl = false;
  float lineSpacing = 1.0f;
  /// Already in drawing order (Text::displayOrder): not reordered; a right-to-left paragraph's
  /// lines are still filled from its right end.
  bool displayOrder = false;
};

/// A piece of a line drawn with one font, in drawing order; `x` from the line's left edge.
struct TextRun {
  std::string utf8;
  TTF_Font* font = nullptr;
  /// The script HarfBuzz shapes the run with.
  std::string script;
  /// Drawn with a later face of the chain because the first one lacks these characters.
  bool fallback = false;
  int x = 0;
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
};

/// A laid-out text in pixels: lines from the top, each `lineAdvance` below the last, the first
/// baseline `ascent` below the top.
struct TextBlock {
  std::vector<TextLine> lines;
  int width = 0;
  int height = 0;
  int ascent = 0;
  int lineAdvance = 0;
};

/// Turns a string into lines and font runs, and lines into pixels. Right-to-left text is put in
/// visual order with FriBidi first (unless it comes in that order); each character is then drawn
/// with the first face of the chain (the text's faces, then the default chain) that has it, and
/// each run of one face and one script is shaped by HarfBuzz left to right with that script.
class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fonts) : fonts(&fonts) {}

  /// Lines broken between words (and between wide characters) to fit `wrapWidth` pixels; a word
  /// wider than that is split between characters. No wrapping when wrapWidth <= 0.
  TextBlock Layout(std::string_view text, const TextStyle& style, int wrapWidth);
  /// The largest size from minSize to maxSize (canvas units, `pixelsPerUnit` pixels each) at which
  /// the text fits `box` (pixels); minSize when none does.
  int BestFit(std::string_view text, TextStyle style, bool wrap, Vec2 box, float pixelsPerUnit,
              int minSize, int maxSize);
  /// White text on a transparent ARGB surface, each line aligned left (0), centred (1) or right
  /// (2) within the block; null for an empty block. The caller frees it.
  SDL_Surface* Rasterize(const TextBlock& block, int align);

 private:
  /// A text's faces in fallback order, without repeats, each opened when first asked for: a
  /// text its first face draws opens no other.
  class Fonts {
   public:
    Fonts(FontLibrary& library, const TextStyle& style);
    std::size_t size() const { return faces.size(); }
    /// The face's font; the default font when it does not open.
    TTF_Font* operator[](std::size_t i);
    TTF_Font* front() { return (*this)[0]; }

   private:
    FontLibrary* library;
    std::vector<FontFace> faces;
    std::vector<TTF_Font*> open;
    int pixelSize;
    Text::FontStyle fontStyle;
  };
  TextLine MakeLine(std::u32string_view logical, const TextStyle& style, Fonts& f);
  int Measure(TextRun& run);
  void WrapParagraph(std::u32string_view paragraph, const TextStyle& style, Fonts& f, int wrapWidth,
                     std::vector<TextLine>& out);
  void WrapDisplayOrder(std::u32string_view paragraph, const TextStyle& style, Fonts& f,
                        int wrapWidth, std::vector<TextLine>& out);

  FontLibrary* fonts;
};

}  // namespace engine::sdl
