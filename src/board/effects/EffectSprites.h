#pragma once

#include <array>

#include "engine/Resources.h"

namespace brisquel {

/// The pictures of the effects, by their resource paths, for the scene to hand to the effect
/// components. Missing files give empty handles.

/// "Sprites/Lightning/1" … "9": index 0 is the full bolt, 8 the faintest.
std::array<engine::Handle<engine::Sprite>, 9> LightningFrames();
/// "Sprites/flash".
engine::Handle<engine::Sprite> FlashPicture();
/// "Sprites/Fireworks/1" … "8", in the order they are shown.
std::array<engine::Handle<engine::Sprite>, 8> FireworksFrames();
/// "Sprites/Icons/1" … "8", the pictures of the cycling icon.
std::array<engine::Handle<engine::Sprite>, 8> CyclingIcons();

}  // namespace brisquel
