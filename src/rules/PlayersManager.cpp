#include "rules/PlayersManager.h"

namespace brisquel {

void PlayersManager::ClearPinAvatars() {}

}  // namespace brisquel
