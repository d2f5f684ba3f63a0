#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefs.h"

namespace settings {

enum class Kind { Int, Float, String };

/// How a family of keys numbers its members: "Ball" + 3 ("Ball3"), or the seat's word
/// ("Player" + "Two" + "IsOn").
enum class Numbering { None, Decimal, SeatWord };

/// What the table knows of one key or family of keys: its name, type, the value a read of an
/// absent key gives, the value the first launch writes (when it writes one) and what it means.
/// Values of the other kinds stay at their zero.
struct Declaration {
  Kind kind = Kind::Int;
  /// The key, or the text before a family member's number.
  const char* key = "";
  /// The text after a family member's number.
  const char* suffix = "";
  Numbering numbering = Numbering::None;
  int first = 0, last = 0;
  int intDefault = 0;
  float floatDefault = 0.0f;
  const char* stringDefault = "";
  /// The first launch's values: one for a single key, one per member for a family; null when
  /// the first launch writes nothing of its own.
  const int* intFirstRun = nullptr;
  const float* floatFirstRun = nullptr;
  const char* description = "";
  /// The stored values a read accepts. A whole number outside reads as the first launch's value
  /// (the default when the first launch writes none), as a fresh install would have it.
  bool ranged = false;
  double min = 0.0, max = 0.0;

  bool IsFamily() const { return numbering != Numbering::None; }
  constexpr Declaration WithRange(double lo, double hi) const {
    Declaration r = *this;
    r.ranged = true;
    r.min = lo;
    r.max = hi;
    return r;
  }
  /// The key of member `n` of a family; the key itself for a single key. A seat word exists for
  /// seats 1 to 4 only: any other `n` throws std::logic_error.
  std::string Key(int n = 0) const;
  /// Every concrete key, in member order.
  std::vector<std::string> Keys() const;
  /// True when `candidate` is this key or one of the family's members.
  bool Declares(std::string_view candidate) const;
  /// How the listing names it: "TableStep", "Ball0 … Ball9".
  std::string Name() const;
  const char* TypeName() const;
  /// The absent-key value as text ("0", "0.75", "\"\"").
  std::string DefaultText() const;
  /// The first launch's values as text, members separated by commas; empty when none.
  std::string FirstRunText() const;
  /// The accepted values as text ("0 to 3"); "-" when any value is accepted.
  std::string RangeText() const;
  /// The default is always read as it is: it is what an absent key gives.
  bool InRange(int value) const {
    return !ranged || value == intDefault || (value >= min && value <= max);
  }
  bool InRange(float value) const {
    return !ranged || value == floatDefault || (value >= min && value <= max);
  }
  /// What member `n` (0 for a single key) reads as when its stored value is out of range.
  int IntFallback(int n = 0) const {
    return intFirstRun ? intFirstRun[IsFamily() ? n - first : 0] : intDefault;
  }
  /// A float outside the range reads as its nearest bound; one that is no number at all as the
  /// first launch's value.
  float FloatRead(float v) const {
    if (InRange(v)) return v;
    if (v != v) return floatFirstRun ? *floatFirstRun : floatDefault;
    return static_cast<float>(v < min ? min : max);
  }
};

/// One int key. Reads go through the installed settings store, so an absent key or one holding
/// another type reads as the default, as the store itself answers.
struct IntSetting {
  Declaration d;
  constexpr IntSetting(const char* key, int def, const char* description,
                       const int* firstRun = nullptr)
      : d{Kind::Int, key,  "", Numbering::None, 0,       0,
          def,       0.0f, "", firstRun,        nullptr, description} {}
  constexpr const char* Key() const { return d.key; }
  constexpr IntSetting Range(int lo, int hi) const {
    IntSetting r = *this;
    r.d = d.WithRange(lo, hi);
    return r;
  }
  int Get() const {
    const int v = engine::Prefs::GetInt(d.key, d.intDefault);
    return d.InRange(v) ? v : d.IntFallback();
  }
  void Set(int value) const { engine::Prefs::SetInt(d.key, value); }
  bool Has() const { return engine::Prefs::HasKey(d.key); }
  void Delete() const { engine::Prefs::DeleteKey(d.key); }
  int FirstRun() const { return d.intFirstRun ? *d.intFirstRun : d.intDefault; }
};

struct FloatSetting {
  Declaration d;
  constexpr FloatSetting(const char* key, float def, const char* description,
                         const float* firstRun = nullptr)
      : d{Kind::Float, key, "", Numbering::None, 0, 0, 0, def, "", nullptr, firstRun, description} {
  }
  constexpr const char* Key() const { return d.key; }
  constexpr FloatSetting Range(float lo, float hi) const {
    FloatSetting r = *this;
    r.d = d.WithRange(lo, hi);
    return r;
  }
  float Get() const {
    const float v = engine::Prefs::GetFloat(d.key, d.floatDefault);
    return d.FloatRead(v);
  }
  void Set(float value) const { engine::Prefs::SetFloat(d.key, value); }
  bool Has() const { return engine::Prefs::HasKey(d.key); }
  void Delete() const { engine::Prefs::DeleteKey(d.key); }
  float FirstRun() const { return d.floatFirstRun ? *d.floatFirstRun : d.floatDefault; }
};

struct StringSetting {
  Declaration d;
  constexpr StringSetting(const char* key, const char* def, const char* description)
      : d{Kind::String, key, "",      Numbering::None, 0,          0, 0,
          0.0f,         def, nullptr, nullptr,         description} {}
  constexpr const char* Key() const { return d.key; }
  std::string Get() const { return engine::Prefs::GetString(d.key, d.stringDefault); }
  void Set(const std::string& value) const { engine::Prefs::SetString(d.key, value); }
  bool Has() const { return engine::Prefs::HasKey(d.key); }
  void Delete() const { engine::Prefs::DeleteKey(d.key); }
};

/// A family of int keys, members `first` to `last`: one per seat or per design.
struct IntFamily {
  Declaration d;
  constexpr IntFamily(const char* prefix, const char* suffix, Numbering numbering, int first,
                      int last, int def, const char* description, const int* firstRun = nullptr)
      : d{Kind::Int, prefix, suffix, numbering, first,   last,
          def,       0.0f,   "",     firstRun,  nullptr, description} {}
  std::string Key(int n) const { return d.Key(n); }
  constexpr IntFamily Range(int lo, int hi) const {
    IntFamily r = *this;
    r.d = d.WithRange(lo, hi);
    return r;
  }
  int Get(int n) const {
    const int v = engine::Prefs::GetInt(Key(n), d.intDefault);
    return d.InRange(v) ? v : d.IntFallback(n);
  }
  void Set(int n, int value) const { engine::Prefs::SetInt(Key(n), value); }
  bool Has(int n) const { return engine::Prefs::HasKey(Key(n)); }
  /// Member `n`'s first-launch value; the default when the first launch writes none.
  int FirstRun(int n) const {
    if (n < d.first || n > d.last) throw std::logic_error("No member " + std::to_string(n));
    return d.intFirstRun ? d.intFirstRun[n - d.first] : d.intDefault;
  }
  constexpr int Count() const { return d.last - d.first + 1; }
};

struct StringFamily {
  Declaration d;
  constexpr StringFamily(const char* prefix, const char* suffix, Numbering numbering, int first,
                         int last, const char* def, const char* description)
      : d{Kind::String, prefix, suffix,  numbering, first,      last, 0,
          0.0f,         def,    nullptr, nullptr,   description} {}
  std::string Key(int n) const { return d.Key(n); }
  std::string Get(int n) const { return engine::Prefs::GetString(Key(n), d.stringDefault); }
  void Set(int n, const std::string& value) const { engine::Prefs::SetString(Key(n), value); }
  bool Has(int n) const { return engine::Prefs::HasKey(Key(n)); }
  constexpr int Count() const { return d.last - d.first + 1; }
};

}  // namespace settings
