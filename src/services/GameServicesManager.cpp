#include "services/GameServicesManager.h"

namespace brisquel {

void GameServicesManager::SignIn() {}

void GameServicesManager::PostScoreAndShowLeaderboard(int) {}

}  // namespace brisquel
