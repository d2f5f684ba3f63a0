/*
 * Decodes UTF-8, drops vowel marks unless asked to keep them, shapes each line separately and
 * encodes the result again.
 */
#include "localization/ArabicSupport.h"

#include <string_view>

#include "engine/ui/TextShaping.h"

namespace brisquel {

namespace {

bool IsTashkeel(char32_t c) {
  return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

}  // namespace

std::string ArabicSupport::Fix(const std::string& text, bool showTashkeel) {
  std::u32string all = engine::DecodeUtf8(text);
  if (!showTashkeel) std::erase_if(all, IsTashkeel);
  std::u32string out;
  out.reserve(all.size());
  std::size_t start = 0;
  // `<=` lets empty text, or the empty line after a final break, make one pass.
  while (start <= all.size()) {
    std::size_t end = all.find_first_of(U"\r\n", start);
    if (end == std::u32string::npos) end = all.size();
    out += engine::VisualLine(std::u32string_view(all).substr(start, end - start), true);
    if (end == all.size()) break;
    std::size_t next = end + 1;
    // CR LF counts as one break: for a, CR, LF, b `end` is 1 and `next` becomes 3.
    if (all[end] == U'\r' && next < all.size() && all[next] == U'\n') ++next;
    out.append(all, end, next - end);
    start = next;
  }
  return engine::EncodeUtf8(out);
}

}  // namespace brisquel
