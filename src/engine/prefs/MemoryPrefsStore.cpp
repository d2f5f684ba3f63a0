/*
 * Keeps settings in a working copy, with a second PrefsValues playing the disk. Reads and writes
 * touch only the working copy, which is filled from the disk at construction and copied back by
 * Save.
 */
#include "engine/prefs/MemoryPrefsStore.h"

#include <utility>

namespace engine {

MemoryPrefsStore::MemoryPrefsStore() : MemoryPrefsStore(std::make_shared<PrefsValues>()) {}

// Members are initialised in declaration order, so this->disk is set before values copies from it.
// A null disk is replaced by a new, empty one.
MemoryPrefsStore::MemoryPrefsStore(std::shared_ptr<PrefsValues> disk)
    : disk(disk ? std::move(disk) : std::make_shared<PrefsValues>()), values(*this->disk) {}

int MemoryPrefsStore::GetInt(const std::string& key, int defaultValue) const {
  return values.GetInt(key, defaultValue);
}

float MemoryPrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  return values.GetFloat(key, defaultValue);
}

std::string MemoryPrefsStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  return values.GetString(key, defaultValue);
}

void MemoryPrefsStore::SetInt(const std::string& key, int value) {
  values.Set(key, value);
}

void MemoryPrefsStore::SetFloat(const std::string& key, float value) {
  values.Set(key, value);
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  values.Set(key, value);
}

bool MemoryPrefsStore::HasKey(const std::string& key) const {
  return values.Has(key);
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
  values.Erase(key);
}

void MemoryPrefsStore::DeleteAll() {
  values.Clear();
}

// Replaces the whole disk: deleted keys vanish from it, and of two stores sharing it the last to
// save wins.
void MemoryPrefsStore::Save() {
  *disk = values;
}

std::vector<std::tuple<std::string, std::string, std::string>> MemoryPrefsStore::Entries() const {
  return values.Entries();
}

}  // namespace engine
