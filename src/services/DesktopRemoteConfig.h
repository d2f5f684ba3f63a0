#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/DataDir.h"
#include "services/RemoteConfigProvider.h"

namespace engine {
class Config;
class HttpClient;
}  // namespace engine

namespace brisquel {

/// Remote configuration on a desktop, with no hosted platform: the document is fetched from a
/// configured address, or else read from a local file. A document is a JSON object of keys and
/// text values; any other answer is refused whole. An accepted document is kept in the data
/// folder and becomes active at the next start. Owned with the HTTP client by whoever starts
/// the services; lives on the main thread.
class DesktopRemoteConfig final : public RemoteConfigProvider {
 public:
  static constexpr const char* kStoreFileName = "remote-config.json";
  static constexpr const char* kLocalFileName = "remote-config.json";
  static constexpr const char* kKeyHeader = "X-Api-Key";

  struct Settings {
    /// Where the document is fetched from; empty reads `localFile` instead.
    std::string url;
    /// Sent in the kKeyHeader header when not empty.
    std::string key;
    /// The document on this machine; none when no folder for it is known.
    std::optional<std::filesystem::path> localFile;
    /// Where accepted documents are kept.
    std::filesystem::path storeFile;
    bool failDependencyCheck = false;
    bool failFetch = false;

    /// From the "remoteConfig." entries; the local file is remoteConfig.file, or else
    /// remote-config.json beside the default configuration file.
    static Settings FromConfig(const engine::Config& config, const std::filesystem::path& dataDir,
                               const engine::GetEnv& getEnv = {});
  };

  /// Makes the document kept by an earlier run the active one. A damaged one costs an error line
  /// and leaves the defaults.
  DesktopRemoteConfig(Settings settings, engine::HttpClient& http);
  ~DesktopRemoteConfig() override;

  /// The keys and values of a document, or why it is refused.
  static std::variant<Values, std::string> ParseDocument(std::string_view text);

 private:
  void StartDependencyCheck(Done done) override;
  void StartFetch(std::chrono::nanoseconds cacheExpiration, Done done) override;
  void FetchLocalFile(Done done);
  /// Keeps and stores an accepted document; false when it is refused.
  bool Accept(std::string_view text, const std::string& source);
  std::size_t MaxBytes() const;

  Settings settings;
  engine::HttpClient& http;
};

}  // namespace brisquel
