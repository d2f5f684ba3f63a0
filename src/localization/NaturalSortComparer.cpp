/*
 * Orders two strings by cutting each into alternating text and digit runs and letting the first
 * pair of runs that differs decide, by value for integers and through an ICU collator for the
 * rest. The runs of each string are cached in `table`, and one collator is kept open alongside
 * them. The collator follows `Localization::selectedLanguage`, read again at each comparison that
 * reaches a differing pair, so the language must stay the same throughout a sort.
 */
#include "localization/NaturalSortComparer.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "localization/FlagsValues.h"
#include "localization/Localization.h"

namespace brisquel {

namespace {

// The language of each index as ICU names it; the scripts follow the tables ("rs" is written
// in Latin letters, "hk" in traditional characters).
constexpr std::array<const char*, FlagsValues::kLanguageCount> kLocales = {
    "en_US",      "en_GB", "bn_BD", "pt_BR", "zh_CN",      "cs_CZ", "de_DE",  "da_DK", "es_ES",
    "fi_FI",      "fr_FR", "el_GR", "hi_IN", "zh_Hant_HK", "id_ID", "he_IL",  "it_IT", "ja_JP",
    "jv_ID",      "ko_KR", "es_MX", "ms_MY", "nl_NL",      "nb_NO", "fil_PH", "pl_PL", "pt_PT",
    "sr_Latn_RS", "ru_RU", "ar_SA", "sv_SE", "th_TH",      "tr_TR", "uk_UA",  "ur_PK", "vi_VN"};

constexpr int kUkIndex = 1;

// std::string::compare may return any magnitude; this brings it to -1, 0 or 1 like the other
// comparison results.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void NaturalSortComparer::CollatorClose::operator()(UCollator* c) const {
  ucol_close(c);
}

NaturalSortComparer::NaturalSortComparer(bool inAscendingOrder)
    : isAscending(inAscendingOrder),
      table(std::make_unique<std::unordered_map<std::string, std::vector<std::string>>>()) {}

NaturalSortComparer::~NaturalSortComparer() = default;

int NaturalSortComparer::operator()(const std::string& x, const std::string& y) {
  if (!table) throw std::logic_error("NaturalSortComparer used after Dispose");
  // Placed after the `table` check, so even equal strings throw once the comparer is disposed.
  if (x == y) return 0;
  // Both references stay valid: the map never moves its values.
  const std::vector<std::string>& xs = PartsOf(x);
  const std::vector<std::string>& ys = PartsOf(y);
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    // "file9" and "file10" give {"file", "9", ""} and {"file", "10", ""}; the second pair differs
    // and 9 < 10 yields -1. The pair is final even when it compares as 0, as "007" and "7" do, so
    // later parts are not looked at.
    if (xs[i] != ys[i]) {
      int r = ComparePart(xs[i], ys[i], CurrentCollator());
      return isAscending ? r : -r;
    }
  }
  // A name that ends where the other goes on sorts after it.
  int r = xs.size() < ys.size() ? 1 : xs.size() > ys.size() ? -1 : 0;
  // For "a" and "a1" the part counts are 1 and 3, so ascending order gives 1 and puts "a1" first.
  // Strings that differ only in spaces have equal parts and give 0.
  return isAscending ? r : -r;
}

int NaturalSortComparer::Compare(const std::string&, const std::string&) {
  throw std::logic_error(
      "NaturalSortComparer::Compare is not implemented; compare with operator()");
}

void NaturalSortComparer::Sort(std::vector<std::string>& names) {
  // The lambda captures `this` because the comparer cannot be copied and its cache has to carry
  // over from one comparison to the next.
  std::stable_sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
    return (*this)(a, b) < 0;
  });
}

void NaturalSortComparer::Dispose() {
  if (table) table->clear();
  table.reset();
  collator.reset();
  collatorLocale = nullptr;
}

int NaturalSortComparer::PartCompare(const std::string& left, const std::string& right) {
  int l = 0, r = 0;
  if (ParseInt32(left, l) && ParseInt32(right, r)) return (l > r) - (l < r);
  // Being static, this has no kept collator to use and opens one for each call that gets past the
  // integer test.
  Collator c = OpenCollator(LocaleOf(Localization::selectedLanguage));
  return ComparePart(left, right, c.get());
}

std::vector<std::string> NaturalSortComparer::SplitParts(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(s), [](char c) { return c != ' '; });
  // Starting with an empty text part keeps digit runs at odd indexes, so "12ab" becomes {"", "12",
  // "ab"} and text always lines up with text in a comparison.
  std::vector<std::string> parts(1);
  bool inDigits = false;
  for (char c : s) {
    if (IsDigit(c) != inDigits) {
      inDigits = !inDigits;
      parts.emplace_back();
    }
    parts.back() += c;
  }
  if (inDigits) parts.emplace_back();
  return parts;
}

const char* NaturalSortComparer::LocaleOf(int languageIndex) {
  if (languageIndex < 0 || languageIndex >= FlagsValues::kLanguageCount) languageIndex = kUkIndex;
  return kLocales[static_cast<std::size_t>(languageIndex)];
}

bool NaturalSortComparer::ParseInt32(const std::string& text, int& value) {
  std::size_t i = 0, end = text.size();
  while (i < end && IsWhite(text[i])) ++i;
  while (end > i && IsWhite(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, blanks or a lone sign are not numbers. On failure `value` keeps what it held.
  if (i == end) return false;
  // Accumulated as a negative number, whose range reaches one further than the positive one.
  long long v = 0;
  constexpr long long kMin = std::numeric_limits<int>::min();
  for (; i < end; ++i) {
    if (!IsDigit(text[i])) return false;
    v = v * 10 - (text[i] - '0');
    // Checking after each digit keeps `v` far inside the range of long long, however long the
    // digit run is.
    if (v < kMin) return false;
  }
  // 2147483648 without a minus sign has no positive int to become, while -2147483648 is accepted.
  if (!negative && v == kMin) return false;
  value = static_cast<int>(negative ? v : -v);
  return true;
}

NaturalSortComparer::Collator NaturalSortComparer::OpenCollator(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  Collator c(ucol_open(locale, &status));
  if (U_FAILURE(status)) c.reset();
  return c;
}

int NaturalSortComparer::ComparePart(const std::string& left, const std::string& right,
                                     UCollator* with) {
  int l = 0, r = 0;
  // A digit run above 2147483647 does not parse and is compared as text below.
  if (ParseInt32(left, l) && ParseInt32(right, r)) return (l > r) - (l < r);
  if (with) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        ucol_strcollUTF8(with, left.data(), static_cast<int32_t>(left.size()), right.data(),
                         static_cast<int32_t>(right.size()), &status);
    if (U_SUCCESS(status)) return static_cast<int>(result);
  }
  // Without collation data the bytes decide, which is at least a consistent order.
  return Sign(left.compare(right));
}

const std::vector<std::string>& NaturalSortComparer::PartsOf(const std::string& text) {
  auto it = table->find(text);
  if (it == table->end()) it = table->emplace(text, SplitParts(text)).first;
  return it->second;
}

UCollator* NaturalSortComparer::CurrentCollator() {
  const char* locale = LocaleOf(Localization::selectedLanguage);
  // Comparing pointers is enough, since LocaleOf returns entries of `kLocales`. The locale is
  // recorded even when opening fails, so a failure is not retried at each comparison.
  if (locale != collatorLocale) {
    collator = OpenCollator(locale);
    collatorLocale = locale;
  }
  return collator.get();
}

}  // namespace brisquel
