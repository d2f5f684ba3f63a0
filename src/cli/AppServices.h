#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/config/Config.h"

namespace engine {
class HttpClient;
}

namespace brisquel {

class AdsProvider;
class AnalyticsSink;
class Clipboard;
class HeadlessAds;
class HeadlessRemoteConfig;
class LocalLeaderboard;
class PushPoller;
class RemoteConfigProvider;

/// The outside services of one run of the game: the configuration file, the HTTP client, the
/// remote-configuration source, the analytics file, push messages, the leaderboard and the
/// clipboard. Owned by the app and kept across
/// relaunches, so that what one start fetched is active at the next; handed to each new scene.
class AppServices {
 public:
  /// Scripts and tests drive the services by hand; a person's game gets the desktop ones, which
  /// work with no outside server.
  enum class Kind { Headless, Desktop };

  /// Reads `configFile` (none: the default file); a bad file costs one error line and the
  /// defaults.
  AppServices(Kind kind, const std::optional<std::filesystem::path>& configFile,
              const std::filesystem::path& dataDir);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  /// Gives the services to the scene's RemoteServicesManager, GameServicesManager, ShareAndRate
  /// and the developer codes to its tap detector, before their start steps. Each launch signs in
  /// again.
  void HandOver(engine::Scene& scene);

  /// Replaces the clipboard (the window's system clipboard); before HandOver.
  void UseClipboard(std::unique_ptr<Clipboard> replacement);

  const engine::Config& GetConfig() const { return config; }
  /// The remote-configuration server of scripts; none with the desktop services.
  HeadlessRemoteConfig* HeadlessRemote() { return headlessRemote.get(); }
  /// The rewarded-video network of scripts; none with the desktop services.
  HeadlessAds* HeadlessVideos() { return headlessAds.get(); }
  /// The game-services provider (its sign-in answers are queued by scripts).
  LocalLeaderboard& Leaderboard() { return *leaderboard; }
  Clipboard& GetClipboard() { return *clipboard; }
  /// The desktop push poller; none for scripts, which deliver messages by hand.
  PushPoller* Push() { return desktopPush.get(); }

 private:
  engine::Config config;
  std::unique_ptr<engine::HttpClient> http;
  std::unique_ptr<HeadlessRemoteConfig> headlessRemote;
  std::unique_ptr<RemoteConfigProvider> desktopRemote;
  std::unique_ptr<AnalyticsSink> analytics;
  std::unique_ptr<HeadlessAds> headlessAds;
  // None when the configuration switches the videos off.
  std::unique_ptr<AdsProvider> desktopAds;
  std::unique_ptr<PushPoller> desktopPush;
  std::unique_ptr<LocalLeaderboard> leaderboard;
  std::unique_ptr<Clipboard> clipboard;
  std::string storePage;
};

}  // namespace brisquel
