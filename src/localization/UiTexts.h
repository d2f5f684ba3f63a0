#pragma once

#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace brisquel {

/// The interface texts that the languages table does not hold, looked up by the stable keys of
/// the header row of "Localization/Language/ui" (listed in assets/README.md). Row 0 is that
/// header and row index + 1 belongs to language index, as in the languages table. Nothing is
/// kept between lookups: the table comes from the resource loader each time.
class UiTexts {
 public:
  static constexpr const char* kPath = "Localization/Language/ui";

  /// The text under `key` in the current language (`Localization::selectedLanguage`).
  static std::optional<std::string> Find(const std::string& key);
  /// The text under `key` in `language`, or language 0's when that cell is empty or the
  /// language has no row; "#" becomes a line break. Nothing when the table or the key is missing.
  static std::optional<std::string> Find(const std::string& key, int language);
  /// Find, or the empty text.
  static std::string Get(const std::string& key);
  /// Shows the current language's text under `key`, in the language's font (Localization::
  /// FontPath) and direction; keeps the text as it was when there is none.
  static bool Apply(engine::Text& text, const std::string& key);
};

}  // namespace brisquel
