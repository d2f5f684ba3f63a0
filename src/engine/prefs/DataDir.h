#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// Reads one environment variable; nullptr when it is not set. Empty means the process
/// environment.
using GetEnv = std::function<const char*(const char*)>;

/// The folder that holds the settings store, the log and screenshots, as an absolute path:
/// `override` when given (relative to the working folder), else $XDG_DATA_HOME/brisquel when
/// XDG_DATA_HOME is an absolute path, else $HOME/.local/share/brisquel. Missing folders on the
/// way are created with mode 0700; an existing folder keeps its mode. Throws std::runtime_error
/// when the folder cannot be made, or when it belongs to another user or others can write to it:
/// whoever can write there can plant links that the game would write through.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const GetEnv& getEnv = {});

/// What stands at `path` when it is there but is not a regular file ("a symbolic link",
/// "a FIFO", "a folder", ...); nothing when it is a regular file or absent. Links are not
/// followed.
std::optional<std::string> NotARegularFile(const std::filesystem::path& path);

/// One running copy of the game's hold on its data folder: an exclusive flock on DIR/.lock,
/// released when this object goes or the process ends. The lock file itself stays.
class DataDirLock {
 public:
  enum class Outcome {
    Taken,
    /// Another copy of the game holds the folder.
    Held,
    /// The lock file cannot be made (a read-only folder, say); the game may run without it.
    Unavailable,
  };

  /// Tries once, without waiting. Throws std::runtime_error when DIR/.lock is there but is not a
  /// regular file.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Outcome GetOutcome() const { return outcome; }
  /// Why the lock is unavailable, for the log.
  const std::string& Reason() const { return reason; }

  static constexpr const char* kFileName = ".lock";

 private:
  int fd = -1;
  Outcome outcome = Outcome::Unavailable;
  std::string reason;
};

}  // namespace engine
