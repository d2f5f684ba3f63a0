#include "rules/PlayersManager.h"

namespace brisquel {

void PlayersManager::ClearPinAvatars() {}

void PlayersManager::SetPlayers() {}

}  // namespace brisquel
