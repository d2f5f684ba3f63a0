#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct UCollator;

namespace brisquel {

/// Orders names with their numbers by value ("file9" before "file10"), for sorting lists of names
/// in interface code. Spaces do not count; text between the numbers compares by the rules of the
/// current interface language. Each distinct string is split once and kept until Dispose. One
/// comparer per sort, on the main thread.
class NaturalSortComparer {
 public:
  explicit NaturalSortComparer(bool inAscendingOrder = true);
  ~NaturalSortComparer();
  NaturalSortComparer(const NaturalSortComparer&) = delete;
  NaturalSortComparer& operator=(const NaturalSortComparer&) = delete;

  /// The comparison sorting uses: negative when x comes first, 0 when neither does, positive
  /// when y comes first. Throws std::logic_error after Dispose.
  int operator()(const std::string& x, const std::string& y);

  /// Not the comparison: calling it directly always throws std::logic_error ("not implemented").
  /// Sorting goes through operator().
  int Compare(const std::string& x, const std::string& y);

  /// Sorts `names` with this comparer. Stable, so names that compare as 0 keep their order; the
  /// order is not a strict weak one ("x007" and "x7" compare as 0 whatever follows them), which a
  /// merge sort survives and std::sort does not.
  void Sort(std::vector<std::string>& names);

  /// Drops the cache; the comparer is not used afterwards.
  void Dispose();

  /// Two parts: by value when both are 32-bit integers, else by the current language's collation.
  static int PartCompare(const std::string& left, const std::string& right);

  /// The parts of a string: its spaces removed, then alternately text and digit runs, starting
  /// and ending with text (empty when the string starts or ends with digits).
  static std::vector<std::string> SplitParts(const std::string& text);

  /// The collation locale of a language index ("de_DE" for 6); outside 0..35 the one of "uk".
  static const char* LocaleOf(int languageIndex);

  /// Integer parse as the platform does it: surrounding white space and one sign allowed.
  static bool ParseInt32(const std::string& text, int& value);

 private:
  struct CollatorClose {
    void operator()(UCollator* c) const;
  };
  using Collator = std::unique_ptr<UCollator, CollatorClose>;

  static Collator OpenCollator(const char* locale);
  static int ComparePart(const std::string& left, const std::string& right, UCollator* collator);
  const std::vector<std::string>& PartsOf(const std::string& text);
  UCollator* CurrentCollator();

  bool isAscending;
  std::unique_ptr<std::unordered_map<std::string, std::vector<std::string>>> table;
  // Opened for the language current at the last comparison; reopened when it changes.
  Collator collator;
  const char* collatorLocale = nullptr;
};

}  // namespace brisquel
