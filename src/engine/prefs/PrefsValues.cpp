/*
 * Looks up, replaces and lists typed values in one hash map of variants. The typed getters share
 * Get, which finds the key and then checks the held type; Entries turns the map into sorted text.
 */
#include "engine/prefs/PrefsValues.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace engine {

template <typename T>
T PrefsValues::Get(const std::string& key, T defaultValue) const {
  const Value* value = Find(key);
  if (value == nullptr) return defaultValue;
  // Matches the exact type without converting: a stored int 3 read as a float gives the default.
  const T* typed = std::get_if<T>(value);
  return typed == nullptr ? defaultValue : *typed;
}

int PrefsValues::GetInt(const std::string& key, int defaultValue) const {
  return Get<int>(key, defaultValue);
}

float PrefsValues::GetFloat(const std::string& key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

std::string PrefsValues::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get<std::string>(key, defaultValue);
}

// Takes a ready-made variant; int, float and std::string arguments go to the typed overloads.
void PrefsValues::Set(const std::string& key, Value value) {
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(key, std::move(value));
  else
    it->second = std::move(value);
}

bool PrefsValues::Has(const std::string& key) const {
  return values.contains(key);
}

// The pointer stays valid while other keys are added, but not once its own key is erased or the
// map cleared.
const PrefsValues::Value* PrefsValues::Find(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

void PrefsValues::Erase(const std::string& key) {
  values.erase(key);
}

void PrefsValues::Clear() {
  values.clear();
}

std::vector<std::tuple<std::string, std::string, std::string>> PrefsValues::Entries() const {
  std::vector<std::tuple<std::string, std::string, std::string>> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) entries.emplace_back(key, Text(value), TypeName(value));
  // Keys are unique, so comparing them alone settles the order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  return entries;
}

const char* PrefsValues::TypeName(const Value& value) {
  switch (value.index()) {
    // The numbers follow the order of types in Value, so reordering the variant means changing
    // these cases.
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

std::string PrefsValues::Text(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text ends at result.ptr; 0.1f gives "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
    return std::string(buffer, result.ptr);
  }
  return std::get<std::string>(value);
}

}  // namespace engine
