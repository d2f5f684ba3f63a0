/*
 * Converts between UTF-8 and code points, and works out what laying out a line needs: visual order
 * with joined Arabic letters (through FriBidi), the script of a character, and where a line or a
 * word may be split. The functions keep no state; all but the decoder and the script-code test
 * work on code points, so bytes must go through DecodeUtf8 first. The splitting and word-order
 * functions build on the range lookups IsMark, IsWide, IsSpace and ScriptOf, so a change to a
 * table there also moves breaks or reorders words.
 */
#include "engine/ui/TextShaping.h"

#include <fribidi.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool In(char32_t c, char32_t lo, char32_t hi) {
  return c >= lo && c <= hi;
}

// One hit is enough to send a line through FriBidi; the right-to-left mark U+200F counts although
// it draws nothing.
bool HasRightToLeft(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) {
    return In(c, 0x0590, 0x08FF) || In(c, 0xFB1D, 0xFDFF) || In(c, 0xFE70, 0xFEFF) ||
           In(c, 0x10800, 0x10FFF) || In(c, 0x1E800, 0x1EFFF) || c == 0x200F;
  });
}

// The mask gives the offset within a block of 0x80 characters: U+09CD & 0x7F is 0x4D.
bool IsVirama(char32_t c) {
  // Devanagari, Bengali and the other Brahmic viramas sit at offset 0x4D of their blocks.
  return (In(c, 0x0900, 0x0DFF) && (c & 0x7F) == 0x4D) || c == 0x0E3A || c == 0x1039;
}
}  // namespace

// Malformed input never stops decoding: a bad sequence yields U+FFFD and skips one byte only, so a
// valid character starting at the next byte is still found.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The shift strips the length bits: for C3 A9, 0xC3 & 0x1F is 3, and the loop then makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // The smallest code point each length may encode, indexed by length, which rejects overlong
    // forms: C0 80 decodes to 0, below 0x80, so each of its two bytes becomes U+FFFD.
    static constexpr std::array<char32_t, 5> kMin{0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[static_cast<std::size_t>(len)] || c > 0x10FFFF || In(c, 0xD800, 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so the output stays well formed for
    // any input.
    if (c > 0x10FFFF || In(c, 0xD800, 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Takes one line that is already broken, since the whole input is reordered together. A
// right-to-left paragraph goes through FriBidi even without right-to-left letters, because signs
// still move: "abc!" is drawn as "!abc". If FriBidi reports failure the logical text comes back
// unchanged.
std::u32string VisualLine(std::u32string_view logical, bool rtl) {
  if (logical.empty() || (!rtl && !HasRightToLeft(logical))) return std::u32string(logical);
  auto len = static_cast<FriBidiStrIndex>(logical.size());
  std::vector<FriBidiChar> str(logical.begin(), logical.end());
  std::vector<FriBidiCharType> types(logical.size());
  std::vector<FriBidiBracketType> brackets(logical.size());
  std::vector<FriBidiLevel> levels(logical.size());
  std::vector<FriBidiArabicProp> arabic(logical.size());

  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                          levels.data()) == 0) {
    return std::u32string(logical);
  }
  // Joining depends on a letter's neighbours in reading order, so the letters are joined and
  // shaped before the line is reordered.
  fribidi_get_joining_types(str.data(), len, arabic.data());
  fribidi_join_arabic(types.data(), len, levels.data(), arabic.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), len, arabic.data(), str.data());
  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(), nullptr) ==
      0) {
    return std::u32string(logical);
  }
  // Can end up shorter than the input, so indices into the logical line do not carry over to it.
  std::u32string out;
  out.reserve(str.size());
  for (FriBidiChar c : str) {
    // Ligatures leave a filler where their second letter was.
    if (c != FRIBIDI_CHAR_FILL) out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

// Characters that stay with the one before them, including the zero-width joiners and the emoji
// skin tones. Every range is tested in turn, so the table needs no sorting.
bool IsMark(char32_t c) {
  static constexpr std::array<std::pair<char32_t, char32_t>, 33> kMarks{{
      {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05C7}, {0x0610, 0x061A},
      {0x064B, 0x065F}, {0x0670, 0x0670},   {0x06D6, 0x06ED},   {0x0900, 0x0903}, {0x093A, 0x094F},
      {0x0951, 0x0957}, {0x0962, 0x0963},   {0x0981, 0x0983},   {0x09BC, 0x09BC}, {0x09BE, 0x09CD},
      {0x09D7, 0x09D7}, {0x09E2, 0x09E3},   {0x0A01, 0x0A03},   {0x0A3C, 0x0A51}, {0x0B01, 0x0B03},
      {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
      {0x200C, 0x200D}, {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A}, {0xFE00, 0xFE0F},
      {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF}, {0x1F3FB, 0x1F3FF},
  }};
  return std::any_of(kMarks.begin(), kMarks.end(),
                     [c](const auto& r) { return In(c, r.first, r.second); });
}

// Characters a line may break after without a space. Hangul syllables are not among them, so
// Korean breaks at its spaces.
bool IsWide(char32_t c) {
  return In(c, 0x2E80, 0x303F) || In(c, 0x3040, 0x30FF) || In(c, 0x3100, 0x31FF) ||
         In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) ||
         In(c, 0xFF00, 0xFF60) || In(c, 0x20000, 0x3FFFF);
}

// The no-break space U+00A0 is left out, so no line breaks there.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B;
}

bool IsRightToLeftScript(std::string_view s) {
  for (std::string_view code : {"Arab", "Hebr", "Syrc", "Thaa", "Nkoo", "Adlm", "Mand", "Samr"}) {
    if (s == code) return true;
  }
  return false;
}

std::string_view ScriptOf(char32_t c) {
  struct Range {
    char32_t lo, hi;
    std::string_view script;
  };
  static constexpr std::array<Range, 30> kRanges{{
      {0x0041, 0x005A, "Latn"}, {0x0061, 0x007A, "Latn"}, {0x00C0, 0x024F, "Latn"},
      {0x0250, 0x02AF, "Latn"}, {0x1E00, 0x1EFF, "Latn"}, {0x0370, 0x03FF, "Grek"},
      {0x1F00, 0x1FFF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0590, 0x05FF, "Hebr"},
      {0xFB1D, 0xFB4F, "Hebr"}, {0x0600, 0x06FF, "Arab"}, {0x0750, 0x077F, "Arab"},
      {0x08A0, 0x08FF, "Arab"}, {0xFB50, 0xFDFF, "Arab"}, {0xFE70, 0xFEFF, "Arab"},
      {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0E00, 0x0E7F, "Thai"},
      {0x1100, 0x11FF, "Hang"}, {0x3130, 0x318F, "Hang"}, {0xAC00, 0xD7AF, "Hang"},
      {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"}, {0x31F0, 0x31FF, "Kana"},
      {0xFF66, 0xFF9F, "Kana"}, {0x2E80, 0x2FDF, "Hani"}, {0x3400, 0x4DBF, "Hani"},
      {0x4E00, 0x9FFF, "Hani"}, {0xF900, 0xFAFF, "Hani"}, {0x20000, 0x3FFFF, "Hani"},
  }};
  // Marks and the Arabic and Devanagari punctuation shared by several scripts come first.
  if (c == 0x0640 || c == 0x0964 || c == 0x0965) return "Zyyy";
  // Tested before the ranges because many marks lie inside a script's block: U+094D would
  // otherwise read as "Deva" and not as inherited.
  if (IsMark(c)) return "Zinh";
  for (const Range& r : kRanges) {
    if (In(c, r.lo, r.hi)) return r.script;
  }
  // Digits, spaces and whatever else below U+2E80 no range claimed count as common; the rest is
  // unknown.
  if (c < 0x2E80 || In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFF65)) return "Zyyy";
  return "Zzzz";
}

// Puts the words of a right-to-left line in drawing order: the sequence is reversed, but each
// left-to-right run keeps its inner order. With R1 and R2 as right-to-left words, R1 abc 12 R2
// becomes R2 abc 12 R1.
std::vector<std::u32string> MirrorWordOrder(std::vector<std::u32string> words) {
  enum class Dir { Left, Right, Neutral };
  // The first character with a definite script decides; a word of only digits or signs is Neutral.
  auto dirOf = [](const std::u32string& w) {
    for (char32_t c : w) {
      std::string_view s = ScriptOf(c);
      if (IsRightToLeftScript(s)) return Dir::Right;
      if (s != "Zyyy" && s != "Zinh" && s != "Zzzz") return Dir::Left;
    }
    return Dir::Neutral;
  };
  std::vector<Dir> dirs;
  dirs.reserve(words.size());
  for (const auto& w : words) dirs.push_back(dirOf(w));
  // Signs between two left-to-right words belong to their run, and so does a number after one
  // (read after a Latin word, a number takes its direction).
  std::vector<bool> ltr(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (dirs[i] == Dir::Left) ltr[i] = true;
    if (dirs[i] != Dir::Neutral) continue;
    bool digits = std::any_of(words[i].begin(), words[i].end(),
                              [](char32_t c) { return c >= U'0' && c <= U'9'; });
    // Looks at ltr, not dirs, so numbers chain: in "abc 1 2" the 1 joins abc and the 2 then joins
    // the 1. This needs the words visited from first to last.
    if (digits && i > 0 && ltr[i - 1]) {
      ltr[i] = true;
      continue;
    }
    // The whole neutral stretch around the word is skipped, so every sign in "abc - + def" sees
    // the same two neighbours. A stretch at either end of the line has only one and stays outside
    // the run.
    std::size_t before = i;
    while (before > 0 && dirs[before - 1] == Dir::Neutral) --before;
    std::size_t after = i + 1;
    while (after < words.size() && dirs[after] == Dir::Neutral) ++after;
    ltr[i] = before > 0 && dirs[before - 1] == Dir::Left && after < words.size() &&
             dirs[after] == Dir::Left;
  }
  std::vector<std::u32string> out;
  out.reserve(words.size());
  std::size_t end = words.size();
  while (end > 0) {
    std::size_t start = end - 1;
    if (ltr[start]) {
      while (start > 0 && ltr[start - 1]) --start;
    }
    for (std::size_t i = start; i < end; ++i) out.push_back(std::move(words[i]));
    end = start;
  }
  return out;
}

// Splits a paragraph into pieces between which a line may break. Trailing spaces stay with their
// piece, so the pieces joined together give the input back: "ab cd" becomes "ab " and "cd". A wide
// character is a piece of its own, with its marks.
std::vector<std::u32string> BreakOpportunities(std::u32string_view p) {
  std::vector<std::u32string> out;
  std::size_t i = 0;
  while (i < p.size()) {
    std::size_t j = i;
    if (IsWide(p[j])) {
      ++j;
      while (j < p.size() && IsMark(p[j])) ++j;
    } else {
      while (j < p.size() && !IsSpace(p[j]) && !IsWide(p[j])) ++j;
    }
    while (j < p.size() && IsSpace(p[j])) ++j;
    if (j == i) ++j;
    out.emplace_back(p.substr(i, j - i));
    i = j;
  }
  return out;
}

// Indices strictly inside the word where it may be cut. A mark stays with its base, and a virama
// or U+200D also holds the character after it: e, U+0301, x gives only 2.
std::vector<std::size_t> ClusterBoundaries(std::u32string_view w) {
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (IsMark(w[i]) || IsVirama(w[i - 1]) || w[i - 1] == 0x200D) continue;
    out.push_back(i);
  }
  return out;
}

// The result views the caller's characters, so it is valid only as long as they are.
std::u32string_view TrimEnd(std::u32string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsSpace(text[n - 1])) --n;
  return text.substr(0, n);
}

}  // namespace engine
