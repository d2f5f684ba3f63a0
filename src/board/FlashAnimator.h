#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Plays the short flash sequence before the flash-speed video.
class FlashAnimator : public engine::Component {};

}  // namespace brisquel
