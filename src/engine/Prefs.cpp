/*
 * Forwards each read, write, delete and save to the installed back end through `Store`, so
 * installing another one takes effect at the next call.
 */
#include "engine/Prefs.h"

#include <stdexcept>

namespace engine {

// Throws a logic_error in place of a null dereference, so `Install` must come before the first
// read or write; `Installed` tests for a back end without throwing.
PrefsStore& Prefs::Store() {
  if (!current) throw std::logic_error("No settings store installed");
  return *current;
}

int Prefs::GetInt(const std::string& key, int d) {
  return Store().GetInt(key, d);
}
float Prefs::GetFloat(const std::string& key, float d) {
  return Store().GetFloat(key, d);
}
std::string Prefs::GetString(const std::string& key, const std::string& d) {
  return Store().GetString(key, d);
}
void Prefs::SetInt(const std::string& key, int v) {
  Store().SetInt(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
  Store().SetFloat(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
  Store().SetString(key, v);
}
bool Prefs::HasKey(const std::string& key) {
  return Store().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
  Store().DeleteAll();
}
void Prefs::Save() {
  Store().Save();
}

}  // namespace engine
