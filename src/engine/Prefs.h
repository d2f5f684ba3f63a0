#pragma once

#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

/// The persistent preference store as the game sees it: typed reads with the absent-key defaults
/// (0, 0.0, ""), writes visible at once, `Save` to commit. Process-wide like the platform's store;
/// the host installs the back end (SQLite in the game, memory in unit tests).
class Prefs {
 public:
  static void Install(PrefsStore* store) { current = store; }
  static PrefsStore* Installed() { return current; }

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

 private:
  static PrefsStore& Store();
  static inline PrefsStore* current = nullptr;
};

}  // namespace engine
