#pragma once

#include <memory>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsValues.h"

namespace engine {

/// A settings store that lives in memory, for unit tests and headless runs.
/// Save() copies the values to a "disk" that two stores can share, so a test can model
/// a restart: a new store on the same disk sees what was saved and nothing else.
class MemoryPrefsStore final : public PrefsStore {
 public:
  /// A store on a disk of its own.
  MemoryPrefsStore();
  /// A store that starts from what was last saved to disk and saves to it.
  explicit MemoryPrefsStore(std::shared_ptr<PrefsValues> disk);

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<std::tuple<std::string, std::string, std::string>> Entries() const override;

 private:
  std::shared_ptr<PrefsValues> disk;
  PrefsValues values;
};

}  // namespace engine
