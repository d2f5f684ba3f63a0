#pragma once

#include "engine/Component.h"

namespace brisquel {

/// The leaderboard provider's side of the game: sign-in, score posting, the leaderboard view.
class GameServicesManager : public engine::Component {};

}  // namespace brisquel
