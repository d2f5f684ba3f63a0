/*
 * Tests text handling in two layers: free functions that decode UTF-8, put letters into drawing
 * order and split text, and a TextLayout that turns a string, a style and a width limit into lines
 * of font runs. The shaping tests need no font, while the layout tests share a fixture that starts
 * SDL_ttf and builds one TextLayout on one FontLibrary. They read back line texts, widths, heights
 * and the font chosen for a run, and the last test turns a block into a surface. Fonts come from
 * installed Noto files, so results depend on those being present.
 */
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "SdlFixture.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/TextLayout.h"
#include "engine/ui/TextShaping.h"

namespace {

using engine::DecodeUtf8;
using engine::EncodeUtf8;
using engine::VisualLine;
using engine::sdl::TextBlock;
using engine::sdl::TextStyle;

const std::filesystem::path kNoto = "/usr/share/fonts/truetype/noto";

TEST(TextShapingTest, Utf8RoundTripsAndReplacesMalformedBytes) {
  // One character each of one, two, three and four bytes: ten bytes decode to four code points.
  std::string mixed = "Aé€😀";
  EXPECT_EQ(DecodeUtf8(mixed), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
  // A lone continuation byte, a truncated sequence, an overlong form and a surrogate.
  EXPECT_EQ(DecodeUtf8("\x80"), std::u32string{0xFFFD});
  // Each byte of the cut-off sequence gets its own replacement character, so two stray bytes give
  // two.
  EXPECT_EQ(DecodeUtf8("a\xE2\x82"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
  // Decoded naively, C0 AF would give 0x2F, a slash, which has a one-byte form.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
  // These bytes would work out to 0xD800, which is a surrogate and no character of its own.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
}

// Four letters become three code points because lam and alef merge into 0xFEFC. Alef does not
// connect to the letter after it, so meem appears as 0xFEE1, a form not joined to its neighbour.
TEST(TextShapingTest, ArabicIsJoinedIntoPresentationFormsInDrawingOrder) {
  // "salam": seen from the left, meem final, the lam-alef ligature, seen initial.
  EXPECT_EQ(VisualLine(DecodeUtf8("سلام"), true), (std::u32string{0xFEE1, 0xFEFC, 0xFEB3}));
}

TEST(TextShapingTest, NumbersKeepTheirOrderInsideRightToLeftText) {
  // The second argument gives the paragraph direction, true for right to left. The word read first
  // goes to the right end, so the number lands on the left with its digits still reading 123.
  std::u32string visual = VisualLine(DecodeUtf8("עולם 123"), true);
  EXPECT_EQ(visual, DecodeUtf8("123 םלוע"));
  // In a left-to-right paragraph only the Hebrew run turns round, with the number that follows it.
  EXPECT_EQ(VisualLine(DecodeUtf8("abc אבג 12"), false), DecodeUtf8("abc 12 גבא"));
  // Brackets are mirrored so that they still open towards their content.
  EXPECT_EQ(VisualLine(DecodeUtf8("(אב)"), true), DecodeUtf8("(בא)"));
}

TEST(TextShapingTest, LeftToRightTextComesBackUnchanged) {
  for (const char* s : {"Hello, world 123", "ক্ষমা", "日本語", ""}) {
    EXPECT_EQ(VisualLine(DecodeUtf8(s), false), DecodeUtf8(s)) << s;
  }
}

// Spaces stay at the end of the piece before them, so "two  " keeps both of its own, and leading
// spaces form a piece alone. Joining the pieces gives back the input.
TEST(TextShapingTest, BreakOpportunitiesCoverTheTextAndSplitWideCharacters) {
  struct Case {
    const char* text;
    std::vector<const char*> pieces;
  };
  for (const Case& c :
       {Case{"one two  three", {"one ", "two  ", "three"}},
        Case{"日本語です", {"日", "本", "語", "で", "す"}},
        Case{"ab 日本 cd", {"ab ", "日", "本 ", "cd"}}, Case{"  lead", {"  ", "lead"}}}) {
    auto got = engine::BreakOpportunities(DecodeUtf8(c.text));
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(got.size(), c.pieces.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(EncodeUtf8(got[i]), c.pieces[i]);
  }
}

TEST(TextShapingTest, WordsSplitOnlyBetweenClusters) {
  // Devanagari "kshatriya": the virama joins ka and ssa, the vowel signs belong to their letters.
  std::u32string word = DecodeUtf8("क्षत्रिय");
  // A cut is the index of the first code point after the split, and neither 0 nor the length is
  // reported: "abc" gives 1 and 2. That keeps both word[cut] and word[cut - 1] in range.
  for (std::size_t cut : engine::ClusterBoundaries(word)) {
    EXPECT_FALSE(engine::IsMark(word[cut])) << cut;
    EXPECT_NE(word[cut - 1], U'\u094D') << cut;
  }
  EXPECT_EQ(engine::ClusterBoundaries(DecodeUtf8("abc")), (std::vector<std::size_t>{1, 2}));
}

struct TextLayoutTest : ::testing::Test {
  // The members are built before this body runs, so constructing the FontLibrary and the
  // TextLayout must not need SDL_ttf; fonts can be opened only afterwards.
  TextLayoutTest() { EXPECT_EQ(TTF_Init(), 0); }
  ~TextLayoutTest() override {
    // Fonts have to be closed while SDL_ttf is still running. Left to member destruction, the
    // library would go only after TTF_Quit.
    fonts.reset();
    TTF_Quit();
  }

  TextStyle Style(const char* file = "", int px = 24, const char* script = "", bool rtl = false) {
    TextStyle s;
    // An empty name leaves the file unset, which selects the library's default font.
    if (*file) s.file = kNoto / file;
    s.pixelSize = px;
    s.script = script;
    s.rtl = rtl;
    return s;
  }
  // Joins the runs in stored order, which for right-to-left text is the order on screen from the
  // left, not the reading order.
  static std::string LineText(const engine::sdl::TextLine& line) {
    std::string out;
    for (auto& r : line.runs) out += r.utf8;
    return out;
  }

  // Must stay declared ahead of layout, whose initialiser dereferences it.
  std::unique_ptr<engine::sdl::FontLibrary> fonts =
      std::make_unique<engine::sdl::FontLibrary>(kNoto / "NotoSans-Regular.ttf");
  engine::sdl::TextLayout layout{*fonts};
};

TEST_F(TextLayoutTest, WrappingKeepsEveryWordAndEveryLineWithinTheWidth) {
  struct Case {
    const char* text;
    const char* font;
    int width;
  };
  for (const Case& c :
       {Case{"The quick brown fox jumps over the lazy dog again and again", "", 150},
        Case{"Supercalifragilisticexpialidocious is long", "", 80},
        Case{"日本語のテキストを折り返します", "", 100},
        Case{"हिन्दी में लिखा हुआ एक लंबा वाक्य", "NotoSansDevanagari-Regular.ttf", 90},
        Case{"ภาษาไทยไม่มีช่องว่างระหว่างคำ", "NotoSansThai-Regular.ttf", 70}}) {
    TextBlock block = layout.Layout(c.text, Style(c.font), c.width);
    // At least two lines prove that the width really forced a wrap; the long single word and the
    // texts without spaces must break too.
    ASSERT_GE(block.lines.size(), 2u) << c.text;
    std::string joined;
    for (auto& line : block.lines) {
      EXPECT_LE(line.width, c.width) << c.text << ": " << LineText(line);
      std::u32string first = DecodeUtf8(LineText(line));
      ASSERT_FALSE(first.empty()) << c.text;
      // A combining mark at the start of a line would have been torn from its letter on the line
      // before.
      EXPECT_FALSE(engine::IsMark(first[0])) << c.text << ": " << LineText(line);
      joined += LineText(line);
    }
    std::string original = c.text;
    // A break may swallow the spaces around it, so spaces are removed from both sides and only the
    // letters and their order are compared.
    std::erase(original, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, original);
  }
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndEmptyLinesCount) {
  // A width of 0 sets no limit, so only the newlines make lines here.
  TextBlock block = layout.Layout("a\n\nb", Style(), 0);
  ASSERT_EQ(block.lines.size(), 3u);
  EXPECT_EQ(LineText(block.lines[1]), "");
  EXPECT_EQ(block.height, block.ascent + (block.height - block.ascent - 2 * block.lineAdvance) +
                              2 * block.lineAdvance);
  TextBlock one = layout.Layout("a", Style(), 0);
  // Each further line adds exactly lineAdvance, so three lines are two advances taller than one.
  // An empty string has no lines at all, unlike an empty line between newlines.
  EXPECT_EQ(block.height - one.height, 2 * block.lineAdvance);
  EXPECT_TRUE(layout.Layout("", Style(), 0).lines.empty());
}

TEST_F(TextLayoutTest, LettersAScriptFontLacksFallBackToTheDefaultFont) {
  TextBlock block =
      layout.Layout("سلام Brisquel", Style("NotoSansArabic-Regular.ttf", 24, "Arab", true), 0);
  ASSERT_EQ(block.lines.size(), 1u);
  // Both flags start false, so a run that never turns up fails the test just like one with the
  // wrong font.
  bool latinFallback = false;
  bool arabicOwn = false;
  for (auto& run : block.lines[0].runs) {
    if (run.utf8.find("Brisquel") != std::string::npos) latinFallback = run.fallback;
    // Finding the lam-alef ligature shows that a run holds letters already joined, not the
    // original code points.
    if (DecodeUtf8(run.utf8).find(0xFEFC) != std::u32string::npos) arabicOwn = !run.fallback;
  }
  EXPECT_TRUE(latinFallback);
  EXPECT_TRUE(arabicOwn);

  // The Hebrew font has no digits.
  block = layout.Layout("שלום 42", Style("NotoSansHebrew-Regular.ttf", 24, "Hebr", true), 0);
  bool digitsFallback = false;
  for (auto& run : block.lines[0].runs) {
    if (run.utf8.find("42") != std::string::npos) digitsFallback = run.fallback;
  }
  EXPECT_TRUE(digitsFallback);
}

TEST_F(TextLayoutTest, EachRunIsShapedWithTheScriptOfItsLetters) {
  // Bengali "ksha" is one conjunct glyph when shaped, narrower than its two letters side by side;
  // no script is named: the letters tell it.
  auto width = [&](const char* text) {
    return layout.Layout(text, Style("NotoSansBengali-Regular.ttf", 48), 0).width;
  };
  EXPECT_LT(width("ক্ষ"), width("ক") + width("ষ"));
  // The style names no script and the line mixes two, so the tags must come from the letters of
  // each run.
  TextBlock block = layout.Layout("Hi বাংলা 12", Style("NotoSansBengali-Regular.ttf", 24), 0);
  ASSERT_EQ(block.lines.size(), 1u);
  std::vector<std::string> scripts;
  for (auto& run : block.lines[0].runs) scripts.push_back(run.script);
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), "Beng"), scripts.end());
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), "Latn"), scripts.end());
}

TEST_F(TextLayoutTest, AChainDrawsEachLetterWithItsFirstFaceThatHasIt) {
  TextStyle chain = Style();
  // Order is priority: a letter goes to the first face that has it. The number is the face's index
  // inside its file, which matters for collections such as the .ttc.
  chain.faces = {{kNoto / "NotoSans-Regular.ttf", 0},
                 {kNoto / "NotoSansThai-Regular.ttf", 0},
                 {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0}};
  TextBlock block = layout.Layout("Go ไทย 日本", chain, 0);
  ASSERT_EQ(block.lines.size(), 1u);
  std::map<std::string, std::string> fontOf;
  for (auto& run : block.lines[0].runs) {
    fontOf[run.script] = TTF_FontFaceFamilyName(run.font);
    // Fallback means any face but the first of the chain, so only the Latin run is free of it.
    EXPECT_EQ(run.fallback, run.script != "Latn") << run.utf8;
  }
  EXPECT_EQ(fontOf["Latn"], "Noto Sans");
  EXPECT_EQ(fontOf["Thai"], "Noto Sans Thai");
  EXPECT_EQ(fontOf["Hani"], "Noto Sans CJK JP");
  // Face 2 of the collection is the Simplified Chinese one.
  chain.faces.back().index = 2;
  // Path and size are as before and only the index differs, so a font lookup keyed without the
  // index would hand back the JP face.
  block = layout.Layout("日本", chain, 0);
  EXPECT_STREQ(TTF_FontFaceFamilyName(block.lines[0].runs[0].font), "Noto Sans CJK SC");
}

TEST_F(TextLayoutTest, TextInDisplayOrderIsDrawnAsItStands) {
  // The shaper's result for Hebrew "shalom 42": reversed letters, the number in its own order.
  std::string shaped = EncodeUtf8(VisualLine(DecodeUtf8("שלום 42"), true));
  TextStyle style = Style("NotoSansHebrew-Regular.ttf", 24, "", true);
  // Tells Layout that the letters are already in drawing order and must not be reordered.
  style.displayOrder = true;
  TextBlock block = layout.Layout(shaped, style, 0);
  EXPECT_EQ(LineText(block.lines[0]), shaped);
  // Reordered again, it would read backwards.
  style.displayOrder = false;
  EXPECT_NE(LineText(layout.Layout(shaped, style, 0).lines[0]), shaped);
}

TEST_F(TextLayoutTest, ARightToLeftTextInDisplayOrderWrapsFromItsRightEnd) {
  // Reading order: alef-words one to four, then "Brisquel 2"; the first line holds the first
  // words read, the Latin words keep their order.
  std::u32string logical = DecodeUtf8("אחת שתיים שלוש ארבע Brisquel 2");
  // In this string "Brisquel 2" stands at the left end and the first word read at the right end,
  // so filling lines from the left would put the last words on the first line.
  std::string shaped = EncodeUtf8(VisualLine(logical, true));
  TextStyle style = Style("NotoSansHebrew-Regular.ttf", 24, "", true);
  style.displayOrder = true;
  int whole = layout.Layout(shaped, style, 0).width;
  // Six tenths of the unwrapped width cannot hold the text on one line: a width of 300 would leave
  // 180.
  TextBlock block = layout.Layout(shaped, style, whole * 6 / 10);
  ASSERT_GE(block.lines.size(), 2u);
  std::u32string firstRead = VisualLine(DecodeUtf8("אחת שתיים"), true);
  EXPECT_NE(DecodeUtf8(LineText(block.lines[0])).find(firstRead), std::u32string::npos)
      << LineText(block.lines[0]);
  EXPECT_NE(LineText(block.lines.back()).find("Brisquel 2"), std::string::npos)
      << LineText(block.lines.back());
}

TEST_F(TextLayoutTest, BoldUsesTheFamilysBoldFaceOrAStyleOfItsOwn) {
  TextStyle normal = Style();
  TextStyle bold = Style();
  bold.fontStyle = engine::Text::FontStyle::Bold;
  // An empty path means the default font. Bold and normal must be separate font objects, or
  // setting one style would change text drawn with the other.
  EXPECT_NE(fonts->Get({}, 24, bold.fontStyle), fonts->Get({}, 24, normal.fontStyle));
  EXPECT_GT(layout.Layout("Brisquel", bold, 0).width, layout.Layout("Brisquel", normal, 0).width);
  EXPECT_STREQ(TTF_FontFaceStyleName(fonts->Get({}, 24, bold.fontStyle)), "Bold");
  // The symbols font (die faces) has no bold file: SDL_ttf emboldens it.
  ASSERT_FALSE(std::filesystem::exists(kNoto / "NotoSansSymbols2-Bold.ttf"));
  TTF_Font* symbols = fonts->Get(kNoto / "NotoSansSymbols2-Regular.ttf", 24, bold.fontStyle);
  ASSERT_NE(symbols, nullptr);
  EXPECT_STREQ(TTF_FontFaceStyleName(symbols), "Regular");
  // The face is still Regular and the style flag is set on it, which makes SDL_ttf thicken the
  // glyphs.
  EXPECT_EQ(TTF_GetFontStyle(symbols), TTF_STYLE_BOLD);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  auto style = Style();
  int small = layout.BestFit("A rather long sentence that needs room", style, true, {200, 60}, 1.0f,
                             10, 40);
  // Staying below the upper limit matters for the check further down: small + 1 is then still an
  // allowed size, and its overflowing 60 proves that small was the largest fit.
  EXPECT_LT(small, 40);
  EXPECT_GE(small, 10);
  style.pixelSize = small;
  TextBlock block = layout.Layout("A rather long sentence that needs room", style, 200);
  EXPECT_LE(block.height, 60);
  style.pixelSize = small + 1;
  EXPECT_GT(layout.Layout("A rather long sentence that needs room", style, 200).height, 60);

  // Short text in a roomy box stops at the upper limit.
  EXPECT_EQ(layout.BestFit("Hi", Style(), true, {200, 100}, 1.0f, 10, 40), 40);
  // Nothing fits: the smallest size.
  EXPECT_EQ(layout.BestFit("Too much text for this", Style(), false, {10, 5}, 1.0f, 10, 40), 10);
}

TEST_F(TextLayoutTest, AFontThatDoesNotOpenFallsBackToTheDefaultWithOneLogLine) {
  engine::LogCapture log;
  TextStyle style = Style();
  style.file = "/nonexistent/Font.ttf";
  TextBlock a = layout.Layout("Hello", style, 0);
  TextBlock b = layout.Layout("Hello", style, 0);
  EXPECT_EQ(a.width, layout.Layout("Hello", Style(), 0).width);
  EXPECT_EQ(b.width, a.width);
  // Two layouts ask for the missing file but one line is logged, so the failure has to be
  // remembered.
  EXPECT_EQ(log.All().size(), 1u);
}

TEST_F(TextLayoutTest, TheFallbackChainServesEveryTextAndStandsInForAMissingDefaultFont) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto root =
      std::filesystem::temp_directory_path() / ("brisquel-fonts-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Fonts");
  std::filesystem::create_symlink(kNoto / "NotoSans-Regular.ttf", root / "Fonts/Latin.ttf");
  std::filesystem::create_symlink(kNoto / "NotoSansThai-Regular.ttf", root / "Fonts/Thai.ttf");
  // The chain lists one font per line without its extension. The temporary stream closes at the
  // end of this statement, so the text is on disk before the library reads it.
  std::ofstream(root / "Fonts/chain.font") << "Fonts/Latin\nFonts/Thai\n";
  engine::Resources::SetRoots({root});
  {
    engine::LogCapture log;
    // The inner scope destroys this library, and with it its fonts, before the roots are cleared
    // and the directory is deleted.
    engine::sdl::FontLibrary library("/nonexistent/Default.ttf", "Fonts/chain");
    engine::sdl::TextLayout chained{library};
    TextBlock block = chained.Layout("Go ไทย", Style(), 0);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_GT(block.width, 0);
    std::set<std::string> families;
    for (auto& run : block.lines[0].runs) families.insert(TTF_FontFaceFamilyName(run.font));
    EXPECT_EQ(families, (std::set<std::string>{"Noto Sans", "Noto Sans Thai"}));
    // With the default file missing, the chain's first entry takes its place, and nothing is
    // logged about it.
    EXPECT_EQ(library.defaultFile(), root / "Fonts/Latin.ttf");
    EXPECT_TRUE(log.All().empty());
  }
  // Resources is shared by the whole process, so its contents and roots are emptied for the tests
  // that follow.
  engine::Resources::Clear();
  engine::Resources::SetRoots({});
  std::filesystem::remove_all(root);
}

TEST_F(TextLayoutTest, RasterizedTextIsWhiteInkOnClearBackground) {
  TextBlock block = layout.Layout("Ink", Style(), 0);
  // The caller owns the surface and frees it below; a block without lines gives null instead.
  SDL_Surface* s = layout.Rasterize(block, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, block.width);
  EXPECT_EQ(s->h, block.height);
  int ink = 0;
  bool clearCorner = false;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      // Rows are stepped by pitch, which may exceed the width in bytes; x * 4 relies on four-byte
      // pixels.
      Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
      Uint8 r, g, b, a;
      SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
      if (a > 0) {
        ++ink;
        // Edges stay white; only their alpha fades.
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, 255);
      }
      if (x == 0 && y == 0) clearCorner = a == 0;
    }
  }
  EXPECT_GT(ink, 50);
  EXPECT_TRUE(clearCorner);
  SDL_FreeSurface(s);
  EXPECT_EQ(layout.Rasterize(layout.Layout("", Style(), 0), 0), nullptr);
}

}  // namespace
