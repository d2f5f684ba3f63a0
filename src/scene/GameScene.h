#pragma once

#include "engine/Scene.h"

namespace brisquel {

/// Builds the game's scene into `scene` (between BeginLoad and EndLoad): the central application
/// object with its app-wide components, the audio sources and the interface. Objects are named as
/// the game's fields and operations are, so scripts and tests find them by name.
void BuildGameScene(engine::Scene& scene);

}  // namespace brisquel
