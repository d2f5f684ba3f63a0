/*
 * Leads from a device locale to a language number and from a language index to a country code.
 * FromLocale parses the locale into a SystemLanguage, SystemLanguageToSelectedLanguage turns that
 * into a 1-based number, and SelectedLanguageToCountryCode takes the 0-based index, so a caller
 * subtracts one between the last two. For example "fr_FR.UTF-8" gives French, number 11, index 10
 * and "fr".
 */
#include "localization/FlagsValues.h"

#include <array>
#include <cctype>
#include <map>

namespace brisquel {

namespace {

// The position is the language index, and the numbers returned below are these positions plus one:
// moving or inserting an entry shifts the meaning of every later number. Ukrainian's entry is
// "ua", number 34, while "uk" here is index 1.
constexpr std::array<const char*, FlagsValues::kLanguageCount> kCodes = {
    "us", "uk", "bd", "br", "cn", "cz", "de", "dk", "es", "fi", "fr", "gr",
    "hi", "hk", "id", "il", "it", "jp", "jw", "kr", "mx", "my", "nl", "no",
    "ph", "pl", "pt", "rs", "ru", "sa", "se", "th", "tr", "ua", "ur", "vn"};

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int FlagsValues::SystemLanguageToSelectedLanguage(SystemLanguage language) {
  using L = SystemLanguage;
  switch (language) {
    case L::Portuguese:
      // Number 4 is index 3, "br"; no case returns 27, the number of "pt".
      return 4;
    case L::Chinese:
    case L::ChineseSimplified:
      return 5;
    case L::Czech:
      return 6;
    case L::German:
      return 7;
    case L::Danish:
      return 8;
    case L::Spanish:
      return 9;
    case L::Finnish:
      return 10;
    case L::French:
      return 11;
    case L::Greek:
      return 12;
    case L::ChineseTraditional:
      return 14;
    case L::Indonesian:
      return 15;
    case L::Hebrew:
      return 16;
    case L::Italian:
      return 17;
    case L::Japanese:
      return 18;
    case L::Korean:
      return 20;
    case L::Dutch:
      return 23;
    case L::Norwegian:
      return 24;
    case L::Polish:
      return 26;
    case L::SerboCroatian:
      return 28;
    case L::Russian:
    case L::Belarusian:
      return 29;
    case L::Arabic:
      return 30;
    case L::Swedish:
      return 31;
    case L::Thai:
      return 32;
    case L::Turkish:
      return 33;
    case L::Ukrainian:
      return 34;
    case L::Vietnamese:
      return 36;
    default:
      // Number 1 is index 0, "us"; English and Unknown both end here.
      return 1;
  }
}

std::string FlagsValues::SelectedLanguageToCountryCode(int index) {
  if (index < 0 || index >= kLanguageCount) return "uk";
  return kCodes[static_cast<std::size_t>(index)];
}

SystemLanguage FlagsValues::FromLocale(const std::string& locale) {
  using L = SystemLanguage;
  // "ll_CC.codeset@modifier": the language, then the territory.
  std::string s = Lower(locale);
  auto cut = s.find_first_of(".@");
  if (cut != std::string::npos) s = s.substr(0, cut);
  auto sep = s.find_first_of("_-");
  // With no separator `sep` is npos and substr takes the whole string, so "fr" still finds French.
  std::string lang = s.substr(0, sep);
  std::string territory = sep == std::string::npos ? "" : s.substr(sep + 1);
  if (lang == "zh") {
    // Everything is lower case by now; a bare "zh" falls through to simplified.
    if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
      return L::ChineseTraditional;
    return L::ChineseSimplified;
  }
  static const std::map<std::string, L> kByCode = {
      {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
      {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
      {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
      {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
      {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
      {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
      {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
      {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
      {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
      {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
      {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
      {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
      {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
      {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
      {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
      {"vi", L::Vietnamese}};
  auto it = kByCode.find(lang);
  // A locale such as "C" or "POSIX" has no entry and becomes Unknown, which leads to number 1.
  return it == kByCode.end() ? L::Unknown : it->second;
}

}  // namespace brisquel
