#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "services/AnalyticsSink.h"

namespace engine {
class Config;
}

namespace brisquel {

/// Analytics on a desktop: one JSON object a line ({"t": unix seconds, "name": ...}) appended
/// to a file in the data folder, written only when the player opted in and the services switched
/// collection on. Past its size limit the file becomes the one older generation and a new one
/// begins. A file that cannot be written costs one error line and ends writing for the run.
/// Owned by whoever starts the services; used on the main thread only.
class FileAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOlderFileName = "analytics.1.jsonl";

  struct Settings {
    /// The player's opt-in.
    bool enabled = false;
    std::filesystem::path file;
    /// A line that would take the file past this starts a new one.
    std::uint64_t maxFileBytes = 1 << 20;

    /// From the "analytics." entries, the file in `dataDir`.
    static Settings FromConfig(const engine::Config& config, const std::filesystem::path& dataDir);
  };
  /// Unix time in seconds.
  using Clock = std::function<std::int64_t()>;

  /// Touches no file yet. Without a clock the system clock is read.
  explicit FileAnalyticsSink(Settings settings, Clock clock = {});
  ~FileAnalyticsSink() override;
  FileAnalyticsSink(const FileAnalyticsSink&) = delete;
  FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

  void SetCollectionEnabled(bool enabled) override { collecting = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter, int value) override;

  std::filesystem::path OlderFile() const;

 private:
  bool Writing() const { return settings.enabled && collecting && !broken; }
  void Write(std::string line);
  bool Open();
  void Close();
  void Fail(const std::string& problem);

  Settings settings;
  Clock clock;
  bool collecting = false;
  bool broken = false;
  int fd = -1;
  std::uint64_t size = 0;
};

}  // namespace brisquel
