#pragma once

#include <string>

namespace brisquel {

/// The device languages the game tells apart on a first launch.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown
};

/// Two lookups: device language to language number, language index to country code.
class FlagsValues {
 public:
  /// The 1-based language number (index + 1); 1 for a language the table does not list.
  static int SystemLanguageToSelectedLanguage(SystemLanguage language);
  /// The two-letter code of a language index; "uk" outside 0..35.
  static std::string SelectedLanguageToCountryCode(int index);
  /// The device language of a POSIX locale such as "fr_FR.UTF-8", "zh_TW" or "be_BY".
  static SystemLanguage FromLocale(const std::string& locale);

  static constexpr int kLanguageCount = 36;
};

}  // namespace brisquel
