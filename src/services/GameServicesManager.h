#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"

namespace brisquel {

class CentralObject;
class LocalLeaderboard;

/// Signs the player in to the game-services provider, posts the coin balance as the score of
/// the game's leaderboard and shows it. Lives on its own object of the scene and registers with
/// the central object when it starts; the provider is handed to it before then (without one the
/// player is never signed in).
class GameServicesManager : public engine::Component {
 public:
  /// The leaderboard the provider issued for the game.
  static constexpr const char* kLeaderboardId = "BrisquelCoins00001";

  CentralObject* gManager = nullptr;

  void Use(LocalLeaderboard* provider) { leaderboard = provider; }
  LocalLeaderboard* Provider() const { return leaderboard; }

  void Start() override;
  void OnDestroy() override;

  /// Authenticates the local user; on success posts the balance and shows the leaderboard.
  void LogIn();
  /// Reports `score` when the local user is authenticated; the outcome is ignored.
  void PostScore(int score);
  /// Opens the leaderboard when the local user is authenticated.
  void ShowSpecLeaderboard();
  bool IsSignedIn() const;

  /// The statistics button's two ways: already signed in, or not yet.
  void SignIn() { LogIn(); }
  void PostScoreAndShowLeaderboard(int score) {
    PostScore(score);
    ShowSpecLeaderboard();
  }

  /// The provider's interface: shows the leaderboard panel (set by the scene).
  std::function<void()> openLeaderboard;
  /// Called when the server's scores arrive while the leaderboard may be shown.
  std::function<void()> scoresChanged;
  /// The last score posted in this run, or -1.
  int lastPosted = -1;

 private:
  LocalLeaderboard* leaderboard = nullptr;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace brisquel
