#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

/// The typed key-value map that both settings stores keep in memory.
/// A key holds one type at a time; a read of another type yields the caller's default.
class PrefsValues {
 public:
  using Value = std::variant<int, float, std::string>;

  int GetInt(const std::string& key, int defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;

  void Set(const std::string& key, Value value);
  // Typed, so that a key written again with the type it holds is assigned in place: the match
  // writes its statistics at every landing.
  void Set(const std::string& key, int value) { SetTyped(key, value); }
  void Set(const std::string& key, float value) { SetTyped(key, value); }
  void Set(const std::string& key, const std::string& value) { SetTyped(key, value); }
  bool Has(const std::string& key) const;
  /// Returns the value the key held, if any.
  const Value* Find(const std::string& key) const;
  void Erase(const std::string& key);
  void Clear();

  std::vector<std::tuple<std::string, std::string, std::string>> Entries() const;

  /// "int", "float" or "string".
  static const char* TypeName(const Value& value);
  /// The value as text; a float is written in its shortest form that reads back exactly.
  static std::string Text(const Value& value);

 private:
  template <typename T>
  T Get(const std::string& key, T defaultValue) const;
  template <typename T>
  void SetTyped(const std::string& key, const T& value) {
    auto [it, added] = values.try_emplace(key, value);
    if (added) return;
    if (T* held = std::get_if<T>(&it->second))
      *held = value;
    else
      it->second = value;
  }

  // Hashed: the match writes its statistics at every landing, and a sorted map compared the keys
  // letter by letter down its tree. Entries() sorts what it lists.
  std::unordered_map<std::string, Value> values;
};

}  // namespace engine
