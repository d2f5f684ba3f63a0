#pragma once

#include <string>

namespace brisquel {

/// The Arabic-script shaper the right-to-left languages pass their texts through: Hebrew, Arabic
/// and Urdu come out with their letters in contextual (joined) forms and in the order a
/// left-to-right renderer draws them, read as right-to-left paragraphs, so numbers and Latin words
/// inside them keep their own order. Each line (CR, LF or CR LF) is a paragraph of its own and the
/// line ends stay. A text so shaped is drawn as it stands (`Text::displayOrder`). Needs no window.
class ArabicSupport {
 public:
  /// `showTashkeel` keeps the vowel marks (harakat); without it they are left out.
  static std::string Fix(const std::string& text, bool showTashkeel);
};

}  // namespace brisquel
