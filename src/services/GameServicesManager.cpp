/*
 * Connects sign-in, score posting and display on top of a provider supplied from outside. A
 * successful sign-in posts the current coins and then asks for the server's scores. Posting and
 * showing silently do nothing until the provider reports the user as authenticated.
 */
#include "services/GameServicesManager.h"

#include "services/CentralObject.h"
#include "services/LocalLeaderboard.h"

namespace brisquel {

void GameServicesManager::Start() {
  gManager = CentralObject::Instance();
  if (gManager) gManager->SetGameServices(this);
}

void GameServicesManager::OnDestroy() {
  // Dropping the token expires the weak pointers held by pending callbacks, so a late answer no
  // longer touches this object.
  alive.reset();
  if (gManager && gManager->GetGameServices() == this) gManager->SetGameServices(nullptr);
}

bool GameServicesManager::IsSignedIn() const {
  return leaderboard && leaderboard->Authenticated();
}

void GameServicesManager::LogIn() {
  if (!leaderboard) return;
  leaderboard->Authenticate([this, weak = std::weak_ptr<int>(alive)](bool ok) {
    // A refused sign-in posts nothing and shows nothing; the next press tries again.
    if (weak.expired() || !ok) return;
    PostScore(CentralObject::coins);
    ShowSpecLeaderboard();
  });
}

void GameServicesManager::PostScore(int score) {
  if (!IsSignedIn()) return;
  lastPosted = score;
  leaderboard->ReportScore(kLeaderboardId, score);
}

void GameServicesManager::ShowSpecLeaderboard() {
  if (!IsSignedIn()) return;
  if (openLeaderboard) openLeaderboard();
  leaderboard->LoadScores(kLeaderboardId, [this, weak = std::weak_ptr<int>(alive)] {
    if (!weak.expired() && scoresChanged) scoresChanged();
  });
}

}  // namespace brisquel
