#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The leaderboard provider's side of the game: sign-in, score posting, the leaderboard view.
/// No provider is wired yet, so the player is never signed in and sign-in does nothing.
class GameServicesManager : public engine::Component {
 public:
  bool IsSignedIn() const { return signedIn; }
  void SignIn();
  void PostScoreAndShowLeaderboard(int score);

 private:
  bool signedIn = false;
};

}  // namespace brisquel
