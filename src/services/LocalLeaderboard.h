#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/Settings.h"

namespace engine {
class Config;
class HttpClient;
}  // namespace engine

namespace brisquel {

/// One row of a leaderboard.
struct LeaderboardEntry {
  std::string name;
  int score = 0;
};

/// The game-services provider on a desktop: a local profile whose best coin balance is kept in
/// the settings store, and, when `leaderboard.url` is set, a server that scores are reported to
/// and whose best scores are shown beside it. Sign-in answers through the main-thread queue, as a
/// platform's does. Owned by whoever starts the services and outliving each scene; main thread
/// only.
///
/// The server: `GET URL/submit?leaderboard=ID&player=NAME&score=N` (its answer is not read) and
/// `GET URL/top?leaderboard=ID`, answered with a JSON list of at most kMaxEntries objects
/// {"name": text, "score": whole number from 0}. The key goes in the X-Api-Key header.
class LocalLeaderboard {
 public:
  static constexpr const char* kBestKey = settings::kLeaderboardBest.Key();
  static constexpr const char* kDefaultProfileName = "Player One";
  static constexpr const char* kKeyHeader = "X-Api-Key";
  static constexpr std::size_t kMaxEntries = 100;
  static constexpr std::size_t kMaxNameBytes = 64;

  struct Settings {
    std::string url;
    std::string key;
    static Settings FromConfig(const engine::Config& config);
  };
  using Done = std::function<void(bool)>;

  /// `http` may be null when no address is set; it must outlive this provider.
  LocalLeaderboard(Settings settings, engine::HttpClient* http);
  ~LocalLeaderboard();
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

  /// Asks to sign the local profile in; `done(ok)` runs later on the main thread.
  void Authenticate(Done done);
  bool Authenticated() const { return authenticated; }
  /// A new launch of the game signs in again.
  void SignOut() { authenticated = false; }
  /// The answers of the next sign-ins, oldest first (scripts); with none queued it succeeds.
  void QueueSignInAnswer(bool ok) { answers.push_back(ok); }

  /// Keeps the score when it beats the best and sends it to the server; the outcome is not
  /// reported.
  void ReportScore(const std::string& leaderboardId, int score);
  /// Asks the server for its best scores; `changed` runs on the main thread when they arrive.
  /// Without a server nothing is asked.
  void LoadScores(const std::string& leaderboardId, std::function<void()> changed);

  /// The local profile's best score.
  static int Best();
  static std::string ProfileName();
  /// The server's last good answer; a bad one leaves it as it was.
  const std::vector<LeaderboardEntry>& ServerScores() const { return serverScores; }
  bool HasServer() const { return !settings.url.empty() && http; }

  /// A server's list, all of it or nothing.
  static std::variant<std::vector<LeaderboardEntry>, std::string> ParseScores(
      std::string_view text);

  std::uint64_t SignIns() const { return signIns; }
  std::uint64_t Reports() const { return reports; }

 private:
  Settings settings;
  engine::HttpClient* http;
  bool authenticated = false;
  std::deque<bool> answers;
  std::vector<LeaderboardEntry> serverScores;
  std::uint64_t signIns = 0;
  std::uint64_t reports = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace brisquel
