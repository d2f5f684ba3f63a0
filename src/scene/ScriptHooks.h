#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace brisquel {

/// The object a person taps to throw seat `seat`'s die (1 to 4), or nullptr.
engine::GameObject* DieObject(engine::Scene& scene, int seat);
/// The object a person taps to move pin `pin` (1 to 4) of seat `seat`, or nullptr.
engine::GameObject* PinObject(engine::Scene& scene, int seat, int pin);
/// True when nothing is pending: no pin moving, no timed step of a seat or of the match set-up;
/// a person's tap is awaited or the match is over.
bool MatchSettled(const engine::Scene& scene);

}  // namespace brisquel
