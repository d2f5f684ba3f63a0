#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace engine {

/// The settings store: int, float and string values by key, one type per key.
/// Every part of the game reads and writes its own keys here, on the main thread only.
/// Writes are visible to reads at once; Save() makes them durable.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  /// The stored int, or defaultValue when the key is absent or holds another type.
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  /// The stored float, or defaultValue when the key is absent or holds another type.
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  /// The stored string, or defaultValue when the key is absent or holds another type.
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;

  /// Each setter replaces whatever the key held, whatever its type.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  /// Commits every write since the last Save in one transaction.
  virtual void Save() = 0;

  /// Every key and its value as text with its type ("int", "float", "string"), sorted by key
  /// (for the script `prefs` command and diagnostics).
  virtual std::vector<std::tuple<std::string, std::string, std::string>> Entries() const = 0;
};

}  // namespace engine
