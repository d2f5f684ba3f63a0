#pragma once

#include "engine/Math.h"

namespace brisquel {

/// The seats' colours as the board and the pins are painted in them: seat 1 blue, 2 red, 3 green,
/// 4 yellow. `SeatColor` is the full colour, `SeatTint` a light one for white art that should
/// only take a hint of it. Any other id gives white.
engine::Color SeatColor(int playerId);
engine::Color SeatTint(int playerId);

}  // namespace brisquel
