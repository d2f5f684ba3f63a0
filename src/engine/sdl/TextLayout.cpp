/*
 * Breaks UTF-8 text into lines and font runs measured in pixels, then paints them on a
 * white-on-transparent surface. Layout splits the text into paragraphs, the wrapping methods try
 * out candidate lines through MakeLine, and MakeLine cuts a line into runs by face and script.
 * BestFit repeats Layout at different sizes, and Rasterize draws the finished block. Fonts come
 * from a shared least-recently-used library that owns them, so runs only borrow their font
 * pointers and a block can be drawn only while those fonts stay open.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/TextShaping.h"

namespace engine::sdl {

namespace {
// Takes the place of "-Regular" in a file stem when Open looks for a family's styled file.
const char* StyleSuffix(Text::FontStyle style) {
  switch (style) {
    case Text::FontStyle::Bold:
      return "-Bold";
    case Text::FontStyle::Italic:
      return "-Italic";
    case Text::FontStyle::BoldAndItalic:
      return "-BoldItalic";
    case Text::FontStyle::Normal:
      break;
  }
  return "";
}

// The SDL_ttf flags are bits, so bold and italic combine with an or.
int SyntheticStyle(Text::FontStyle style) {
  switch (style) {
    case Text::FontStyle::Bold:
      return TTF_STYLE_BOLD;
    case Text::FontStyle::Italic:
      return TTF_STYLE_ITALIC;
    case Text::FontStyle::BoldAndItalic:
      return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case Text::FontStyle::Normal:
      break;
  }
  return TTF_STYLE_NORMAL;
}

// Shaping state is per font in SDL_ttf, and fonts are shared between texts: set it before use.
void Prepare(TTF_Font* font, const std::string& script) {
  TTF_SetFontScriptName(font, script.c_str());
  // Text gets here already in drawing order, so the direction is left to right whatever the
  // script.
  TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
}

bool Provides(TTF_Font* font, char32_t c) {
  return TTF_GlyphIsProvided32(font, c) != 0;
}

// All ink is white, so overlapping glyphs (marks, touching runs) combine by taking the larger
// coverage; blending would darken their edges and round the white off.
void CoverWith(SDL_Surface* out, SDL_Surface* glyphs, int left, int top) {
  // A converted surface belongs to this function and is freed at the end; the caller's own surface
  // is left for the caller to free.
  SDL_Surface* src = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? glyphs
                         : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return;
  // Clips to both surfaces, in source coordinates. With left = -3, a source 10 wide and a target 5
  // wide, x runs from 3 to 7 and lands on target columns 0 to 4.
  int x0 = std::max(0, -left);
  int y0 = std::max(0, -top);
  int x1 = std::min(src->w, out->w - left);
  int y1 = std::min(src->h, out->h - top);
  for (int y = y0; y < y1; ++y) {
    // Pitch counts bytes and may include padding, so rows are found with byte pointers before the
    // cast to pixels.
    auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * src->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                         static_cast<std::ptrdiff_t>(y + top) * out->pitch);
    for (int x = x0; x < x1; ++x) {
      Uint32 a = std::max(from[x] >> 24, to[x + left] >> 24);
      to[x + left] = (a << 24) | 0x00FFFFFFu;
    }
  }
  if (src != glyphs) SDL_FreeSurface(src);
}
}  // namespace

FontLibrary::FontLibrary(std::filesystem::path defaultFont, std::string fallback)
    : defaultPath(std::move(defaultFont)), fallbackResource(std::move(fallback)) {}

// Reads the fallback resource once, even if that fails, and returns the same list from then on.
// The list has at least the default face, which is why every Fonts has a first face.
const std::vector<FontFace>& FontLibrary::DefaultChain() {
  if (chainRead) return chain;
  chainRead = true;
  Handle<Font> font = fallbackResource.empty() ? nullptr : Resources::LoadFont(fallbackResource);
  if (!fallbackResource.empty() && !font) Log::Error("Font: no fallback font " + fallbackResource);
  // Where the default file is not installed, the chain's first face stands in for it.
  std::error_code ec;
  // With the error code overload a file system error does not throw; it counts as the file not
  // being there.
  if (font && !std::filesystem::is_regular_file(defaultPath, ec)) {
    defaultPath = font->faces.front().file;
  }
  chain.push_back({defaultPath, 0});
  if (font) chain.insert(chain.end(), font->faces.begin(), font->faces.end());
  return chain;
}

FontLibrary::~FontLibrary() {
  // The library owns every font it opened, and SDL_ttf must still be initialised when they are
  // closed.
  for (auto& [key, entry] : fonts) TTF_CloseFont(entry.font);
}

// Tries the family's own styled file first: "NotoSans-Regular.ttf" in bold drops the last 8
// characters of the stem and looks for "NotoSans-Bold.ttf". A sibling that opens gets no synthetic
// style, as its outlines already have it.
TTF_Font* FontLibrary::Open(const FontFace& face, int px, Text::FontStyle style) {
  const std::filesystem::path& file = face.file;
  std::string stem = file.stem().string();
  if (style != Text::FontStyle::Normal && stem.ends_with("-Regular")) {
    auto sibling = file.parent_path() / (stem.substr(0, stem.size() - 8) + StyleSuffix(style) +
                                         file.extension().string());
    std::error_code ec;
    if (std::filesystem::exists(sibling, ec)) {
      if (TTF_Font* f = TTF_OpenFontIndex(sibling.c_str(), px, face.index)) return f;
    }
  }
  // Also reached when the sibling exists but does not open.
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), px, face.index);
  if (f) TTF_SetFontStyle(f, SyntheticStyle(style));
  return f;
}

// Closes the font with the smallest use stamp. Pointers handed out for that entry are dead
// afterwards.
void FontLibrary::EvictOne() {
  auto oldest = std::min_element(fonts.begin(), fonts.end(), [](auto& a, auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  if (oldest == fonts.end()) return;
  TTF_CloseFont(oldest->second.font);
  fonts.erase(oldest);
}

TTF_Font* FontLibrary::GetFace(const FontFace& face, int pixelSize, Text::FontStyle style) {
  std::string name = face.file.string() + "#" + std::to_string(face.index);
  // Failures are remembered by file and face, not by size or style, so one failure sends every
  // later request for that face to the default font.
  bool useDefault = face.file.empty() || failed.count(name);
  FontFace chosen = useDefault ? FontFace{defaultPath, 0} : face;
  if (useDefault) name = defaultPath.string() + "#0";
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  int px = std::clamp(pixelSize, 1, 1000);
  Key key{chosen.file.string(), chosen.index, px, static_cast<int>(style)};
  if (auto it = fonts.find(key); it != fonts.end()) {
    it->second.lastUse = ++uses;
    return it->second.font;
  }
  TTF_Font* font = Open(chosen, px, style);
  if (!font) {
    // The insert succeeds only the first time, which keeps the log to one message per face.
    if (failed.insert(name).second) {
      Log::Error("Font: cannot open " + chosen.file.string() + ": " + TTF_GetError());
    }
    // The recursion ends after the default: if that does not open either, its name is now in the
    // failed set, so the next call sets useDefault and returns null.
    return useDefault ? nullptr : GetFace({defaultPath, 0}, px, style);
  }
  // Evicting before the insert keeps the map at kMaxOpen or fewer, and the new font cannot be the
  // one chosen.
  if (fonts.size() >= kMaxOpen) EvictOne();
  fonts[key] = {font, ++uses};
  return font;
}

TextLayout::Fonts::Fonts(FontLibrary& lib, const TextStyle& style)
    : library(&lib), pixelSize(style.pixelSize), fontStyle(style.fontStyle) {
  // Read first: it settles which file the default font is.
  const std::vector<FontFace>& chain = lib.DefaultChain();
  // An empty file means the default font. Skipping repeats matters because that default usually
  // comes again as the chain's first face.
  auto add = [&](FontFace face) {
    if (face.file.empty()) face = {lib.defaultFile(), 0};
    bool seen = std::any_of(faces.begin(), faces.end(), [&](const FontFace& f) {
      return f.file == face.file && f.index == face.index;
    });
    if (!seen) faces.push_back(std::move(face));
  };
  if (!style.faces.empty()) {
    for (const FontFace& face : style.faces) add(face);
  } else {
    add({style.file, 0});
  }
  for (const FontFace& face : chain) add(face);
  // Null marks a face not opened yet; operator[] fills it in on first use.
  open.assign(faces.size(), nullptr);
}

TTF_Font* TextLayout::Fonts::operator[](std::size_t i) {
  if (!open[i]) open[i] = library->GetFace(faces[i], pixelSize, fontStyle);
  return open[i];
}

// Stores the run's width and returns it. A run that SDL_ttf cannot measure counts as zero wide, so
// the following runs still get a position.
int TextLayout::Measure(TextRun& run) {
  int w = 0;
  int h = 0;
  Prepare(run.font, run.script);
  if (!run.utf8.empty() && TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) w = 0;
  run.width = w;
  return w;
}

// Walks the characters in drawing order and gathers them into a pending run, closing it when the
// face or the script changes. Each closed run is measured and placed at the line's width so far:
// runs of 40 and 25 pixels get x = 0 and x = 40, and the line is 65 wide.
TextLine TextLayout::MakeLine(std::u32string_view logical, const TextStyle& style, Fonts& f) {
  std::u32string visual =
      style.displayOrder ? std::u32string(logical) : VisualLine(logical, style.rtl);
  // Characters every script shares take the text's own script, so that a run of them shapes as
  // its neighbours do.
  std::string common =
      style.script.empty() || IsRightToLeftScript(style.script) ? "Zyyy" : style.script;
  TextLine line;
  std::u32string pending;
  std::size_t pendingFace = 0;
  std::string_view pendingScript;
  auto close = [&] {
    if (pending.empty()) return;
    std::string script = pendingScript.empty() ? common : std::string(pendingScript);
    // Runs reversed by FriBidi are already in drawing order, so HarfBuzz must not reverse them
    // again: right-to-left scripts are shaped as common text.
    if (IsRightToLeftScript(script)) script = "Zyyy";
    // Takes line.width as x before the run's own width is added below.
    TextRun run{EncodeUtf8(pending), f[pendingFace], script, pendingFace > 0, line.width, 0};
    line.width += Measure(run);
    line.runs.push_back(std::move(run));
    pending.clear();
    pendingScript = {};
  };
  // Asks faces in order and stops at the first that has the character, so later ones stay
  // unopened. If none has it, face 0 is used and draws its missing-glyph shape.
  auto firstFace = [&](char32_t c) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f[i] && Provides(f[i], c)) return i;
    }
    return std::size_t{0};
  };
  for (char32_t c : visual) {
    std::string_view script = ScriptOf(c);
    bool shared = script == "Zyyy" || script == "Zinh" || script == "Zzzz";
    // Marks stay with the character before them even if the face lacks them, since a base and its
    // mark shape together only within one run. Shared characters such as spaces and digits stay if
    // the current face has them, which avoids needless splits.
    if (!pending.empty() && (IsMark(c) || (shared && Provides(f[pendingFace], c)))) {
      pending.push_back(c);
      continue;
    }
    std::size_t face = firstFace(c);
    // A run that began with shared characters has no script yet and adopts the first specific one:
    // in "12ab" with one face, the digits join the Latin run.
    bool otherScript = !shared && !pendingScript.empty() && script != pendingScript;
    if (face != pendingFace || otherScript) close();
    pendingFace = face;
    if (!shared) pendingScript = script;
    pending.push_back(c);
  }
  close();
  return line;
}

// Fills lines greedily, token by token, in logical order; MakeLine reorders each finished line on
// its own. An empty paragraph adds no line, and Layout makes up for that.
void TextLayout::WrapParagraph(std::u32string_view paragraph, const TextStyle& style, Fonts& f,
                               int wrapWidth, std::vector<TextLine>& out) {
  // Lays out the whole candidate instead of adding token widths, because shaping and face changes
  // across a join can alter the width. Trailing space is trimmed first, so it never forces a
  // break.
  auto width = [&](std::u32string_view s) { return MakeLine(TrimEnd(s), style, f).width; };
  std::u32string current;
  for (const std::u32string& token : BreakOpportunities(paragraph)) {
    if (!current.empty() && width(current + token) > wrapWidth) {
      out.push_back(MakeLine(TrimEnd(current), style, f));
      current.clear();
    }
    if (!current.empty() || width(token) <= wrapWidth) {
      current += token;
      continue;
    }
    // A word wider than the line on its own: as many characters per line as fit, at least one.
    std::u32string_view word = token;
    std::vector<std::size_t> cuts = ClusterBoundaries(word);
    // With the word's end as the last cut, the search below always finds a cut beyond start.
    cuts.push_back(word.size());
    std::size_t start = 0;
    while (start < word.size()) {
      auto next = std::upper_bound(cuts.begin(), cuts.end(), start);
      // The first cluster is taken unmeasured, so a wrap width narrower than one character still
      // makes progress. With cuts 1, 2, 3, 4 and room for three, the loop ends with 3 and the next
      // line starts there.
      std::size_t end = *next;
      for (auto it = next + 1; it != cuts.end(); ++it) {
        if (width(word.substr(start, *it - start)) > wrapWidth) break;
        end = *it;
      }
      if (end == word.size()) {
        // The tail becomes the current line instead of being output, so the next token can
        // continue after it.
        current = word.substr(start);
      } else {
        out.push_back(MakeLine(word.substr(start, end - start), style, f));
      }
      start = end;
    }
  }
  if (!current.empty()) out.push_back(MakeLine(TrimEnd(current), style, f));
}

// Wraps text that arrives already in drawing order. With right-to-left words drawn as C B A, the
// reading order is A B C; a first line with room for two takes A and B and draws them as B A.
void TextLayout::WrapDisplayOrder(std::u32string_view paragraph, const TextStyle& style, Fonts& f,
                                  int wrapWidth, std::vector<TextLine>& out) {
  std::vector<std::u32string> words;
  for (const std::u32string& piece : BreakOpportunities(paragraph)) {
    std::u32string_view word = TrimEnd(piece);
    if (!word.empty()) words.emplace_back(word);
  }
  // Lines are filled in reading order, from the right end of the paragraph, and each is then put
  // back in drawing order.
  words = MirrorWordOrder(std::move(words));
  auto lineOf = [&](std::size_t first, std::size_t last) {
    std::vector<std::u32string> part(words.begin() + static_cast<std::ptrdiff_t>(first),
                                     words.begin() + static_cast<std::ptrdiff_t>(last));
    std::u32string joined;
    for (const std::u32string& w : MirrorWordOrder(std::move(part))) {
      // Words are joined with one space, whatever separated them before.
      if (!joined.empty()) joined += U' ';
      joined += w;
    }
    return joined;
  };
  std::size_t first = 0;
  while (first < words.size()) {
    // A word wider than the line stays whole: cutting a joined word would break its letters.
    std::size_t last = first + 1;
    while (last < words.size() && MakeLine(lineOf(first, last + 1), style, f).width <= wrapWidth) {
      ++last;
    }
    out.push_back(MakeLine(lineOf(first, last), style, f));
    first = last;
  }
}

TextBlock TextLayout::Layout(std::string_view text, const TextStyle& style, int wrapWidth) {
  TextBlock block;
  Fonts f(*fonts, style);
  // The empty block has zero size, for which Rasterize returns null.
  if (!f.front() || text.empty()) return block;

  std::u32string all = DecodeUtf8(text);
  std::replace(all.begin(), all.end(), U'\t', U' ');
  // Dropping carriage returns makes CRLF line ends count as a single newline.
  std::erase(all, U'\r');
  std::u32string_view rest = all;
  while (true) {
    std::size_t nl = rest.find(U'\n');
    std::u32string_view paragraph = rest.substr(0, nl);
    std::size_t before = block.lines.size();
    if (wrapWidth > 0 && style.displayOrder && style.rtl) {
      WrapDisplayOrder(paragraph, style, f, wrapWidth, block.lines);
    } else if (wrapWidth > 0) {
      WrapParagraph(paragraph, style, f, wrapWidth, block.lines);
    } else {
      block.lines.push_back(MakeLine(paragraph, style, f));
    }
    // A paragraph that gave no line still takes up one, so "a\n\nb" is three lines high.
    if (block.lines.size() == before) block.lines.emplace_back();
    if (nl == std::u32string_view::npos) break;
    rest = rest.substr(nl + 1);
  }

  // Starting from the first face gives blank lines a height too. SDL_ttf reports descent as a
  // negative number, hence the sign change.
  int ascent = TTF_FontAscent(f.front());
  int descent = -TTF_FontDescent(f.front());
  for (TextLine& line : block.lines) {
    block.width = std::max(block.width, line.width);
    for (TextRun& run : line.runs) {
      ascent = std::max(ascent, TTF_FontAscent(run.font));
      descent = std::max(descent, -TTF_FontDescent(run.font));
    }
  }
  block.ascent = ascent;
  block.lineAdvance = static_cast<int>(
      std::lround(static_cast<float>(TTF_FontLineSkip(f.front())) * style.lineSpacing));
  // One ascent and descent, the largest of any run, serve the whole block. With ascent 15, descent
  // 5, advance 24 and three lines, the height is 20 + 2 * 24 = 68.
  block.height =
      ascent + descent + static_cast<int>(block.lines.size() - 1) * std::max(0, block.lineAdvance);
  return block;
}

// Binary search over whole sizes, which relies on a text that fits at one size also fitting at
// smaller ones. The style is a copy because each probe overwrites its pixel size.
int TextLayout::BestFit(std::string_view text, TextStyle style, bool wrap, Vec2 box,
                        float pixelsPerUnit, int minSize, int maxSize) {
  int lo = std::max(1, minSize);
  int hi = std::max(lo, maxSize);
  auto fits = [&](int size) {
    style.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)));
    TextBlock b = Layout(text, style, wrap ? static_cast<int>(box.x) : 0);
    return static_cast<float>(b.height) <= box.y && static_cast<float>(b.width) <= box.x;
  };
  // From here on lo is a size known to fit, and the loop keeps it so.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounds up so that the range always shrinks: with lo = 4 and hi = 5, rounding down would try
    // 4 again forever.
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

SDL_Surface* TextLayout::Rasterize(const TextBlock& block, int align) {
  if (block.width <= 0 || block.height <= 0) return nullptr;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Transparent but white, so that filtering the picture later does not pull dark colour into the
  // glyph edges.
  SDL_FillRect(out, nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const TextLine& line = block.lines[i];
    int left = align == 0   ? 0
               : align == 1 ? (block.width - line.width) / 2
                            : block.width - line.width;
    int baseline = block.ascent + static_cast<int>(i) * block.lineAdvance;
    for (const TextRun& run : line.runs) {
      // Set again because another run may have changed the shared font since this one was
      // measured, and the glyphs must match the stored width.
      Prepare(run.font, run.script);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
      // A run that does not render leaves a gap; the others keep their own x.
      if (!glyphs) continue;
      // SDL_ttf puts the baseline one font ascent below the surface's top, so subtracting it lines
      // up runs of different fonts on one baseline.
      CoverWith(out, glyphs, left + run.x, baseline - TTF_FontAscent(run.font));
      SDL_FreeSurface(glyphs);
    }
  }
  return out;
}

}  // namespace engine::sdl
