#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsValues.h"

namespace engine {

/// The settings store on disk: one SQLite file in WAL mode, owned by the app for its whole run.
/// Every value is also held in memory, so reads never touch the file; writes since the last
/// Save() are remembered and committed together in one transaction. Once Save() has returned,
/// the values survive the process being killed.
/// A file that SQLite finds corrupt or that holds no settings store of ours is moved aside (and
/// kept) and the store starts empty, as on a first launch. A file that cannot be written (a full
/// disk) is no damage: its values are read and kept, and what cannot be saved stays pending until
/// a Save succeeds. When no file can be used at all (it cannot be opened, or a link or a FIFO
/// stands in its place) the store leaves it alone and keeps the settings in memory for this run.
class SqlitePrefsStore final : public PrefsStore {
 public:
  using LogError = std::function<void(const std::string&)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// Opens or creates the store at `file`. Never throws for anything the file or folder does;
  /// each problem is reported as one line through `logError`. `now` dates the name a damaged
  /// file is moved aside to (the system clock when empty).
  static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file,
                                                LogError logError, Clock now = {});

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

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
  /// Commits the pending writes. On failure they stay pending for the next Save and the
  /// failure is logged once until a Save succeeds again.
  void Save() override;
  std::vector<std::tuple<std::string, std::string, std::string>> Entries() const override;

  /// True when no file could be used and the settings last only for this run.
  bool InMemory() const;

  // Defined in the source, which keeps SQLite out of this header.
  class Database;

 private:
  SqlitePrefsStore(std::unique_ptr<Database> db, PrefsValues values, LogError logError);
  void MarkDirty(const std::string& key);

  std::unique_ptr<Database> db;
  PrefsValues values;
  LogError logError;
  // Keys written or deleted since the last Save; a key absent from `values` is deleted.
  std::set<std::string, std::less<>> dirtyKeys;
  // DeleteAll() since the last Save: the transaction starts by clearing the table.
  bool clearPending = false;
  bool saveFailing = false;
};

}  // namespace engine
