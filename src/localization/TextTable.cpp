/*
 * Splits, trims, replaces and upper-cases UTF-8 text held in byte strings. Splitting can search
 * for single bytes because an ASCII separator never occurs inside a multi-byte sequence, while
 * dropping characters steps over continuation bytes. Upper-casing decodes each code point, maps it
 * and encodes it again. The functions share no state.
 */
#include "localization/TextTable.h"

#include <cstdint>

namespace brisquel {

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Lower and upper case sit in pairs here; `lowerOdd` says which of the two is the small letter.
bool InPairs(char32_t c, char32_t first, char32_t last, bool lowerOdd) {
  // With `lowerOdd` true, 0x101 is a small letter and its capital is 0x100; with it false, 0x13A
  // is the small letter of 0x139.
  return c >= first && c <= last && ((c & 1) == 1) == lowerOdd;
}

// Maps one code point to one code point, so a letter without a single capital here, such as 0xDF,
// is returned unchanged.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the small letters but has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0xB5:
      return 0x39C;
    case 0xFF:
      return 0x178;
    // Has to be caught before the pair ranges, which would turn 0x131 into 0x130, the dotted
    // capital.
    case 0x131:  // dotless i
      return U'I';
    case 0x17F:  // long s
      return U'S';
    case 0x1B0:
      return 0x1AF;
    case 0x3C2:  // final sigma
      return 0x3A3;
    case 0x3AC:
      return 0x386;
    case 0x3CC:
      return 0x38C;
    case 0x3CD:
      return 0x38E;
    case 0x3CE:
      return 0x38F;
    case 0x4CF:
      return 0x4C0;
    default:
      break;
  }
  // Latin Extended-A and -B, Greek, Cyrillic and the Vietnamese letters of Latin Extended
  // Additional.
  if (InPairs(c, 0x100, 0x137, true) || InPairs(c, 0x139, 0x148, false) ||
      InPairs(c, 0x14A, 0x177, true) || InPairs(c, 0x179, 0x17E, false) ||
      InPairs(c, 0x1A0, 0x1A5, true) || InPairs(c, 0x1CD, 0x1DC, false) ||
      InPairs(c, 0x1DE, 0x1EF, true) || InPairs(c, 0x1F8, 0x21F, true) ||
      InPairs(c, 0x222, 0x233, true) || InPairs(c, 0x460, 0x481, true) ||
      InPairs(c, 0x48A, 0x4BF, true) || InPairs(c, 0x4C1, 0x4CE, false) ||
      InPairs(c, 0x4D0, 0x52F, true) || InPairs(c, 0x1E00, 0x1E95, true) ||
      InPairs(c, 0x1EA0, 0x1EFF, true)) {
    return c - 1;
  }
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  // The gap at 0x3C2 is the final sigma, handled above; subtracting 32 would give 0x3A2, which is
  // not a letter.
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
  return c;
}

// Decodes one well-formed sequence at `i`; returns its length, or 0 for a stray byte.
std::size_t Decode(const std::string& s, std::size_t i, char32_t& out) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t len = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 0;
  // A sequence cut off by the end of the string counts as stray too, which keeps the reads below
  // in bounds.
  if (len == 0 || i + len > s.size()) return 0;
  static constexpr unsigned char kLead[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The mask strips the length bits from the lead byte: for C3 A9, 0xC3 & 0x1F is 3, and adding
  // the low six bits of 0xA9 gives 0xE9.
  char32_t c = b & kLead[len];
  for (std::size_t k = 1; k < len; ++k) {
    auto next = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(next)) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  out = c;
  return len;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The result has one part more than there are separators: "a;;b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

std::vector<std::string> TextTable::SplitRows(const std::string& text) {
  return Split(text, '\r');
}

std::vector<std::string> TextTable::SplitColumns(const std::string& row) {
  return Split(row, ';');
}

std::optional<std::string> TextTable::DropFirst(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count; ++n) {
    // Tested before each character, so a text of exactly `count` characters gives an empty string,
    // not nullopt.
    if (at >= text.size()) return std::nullopt;
    ++at;
    while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return text.substr(at);
}

std::optional<std::string> TextTable::DropLast(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Walks back from the last byte to the lead byte of its character: in 61 C3 A9 it moves from 2
  // to 1 and keeps only 61.
  std::size_t at = text.size() - 1;
  while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at]))) --at;
  return text.substr(0, at);
}

std::string TextTable::ReplaceAll(std::string text, const std::string& from,
                                  const std::string& to) {
  // An empty `from` would match at every position and the loop would not end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string TextTable::ToUpper(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    std::size_t len = Decode(text, i, c);
    if (len == 0) {
      // Copying a single byte and moving on lets decoding pick up again at the next valid
      // sequence.
      out += text[i++];
      continue;
    }
    Encode(Upper(c), out);
    i += len;
  }
  return out;
}

}  // namespace brisquel
