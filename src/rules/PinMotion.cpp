#include "rules/PinMotion.h"

#include <bit>

#include "rules/Pin.h"
#include "rules/PlayersManager.h"

namespace brisquel {

void PinMotion::FixedUpdate() {
  // The mask is read afresh after every pin: a pin struck in this step by a pin before it in the
  // order travels in this step too, as it would if every pin ran its own update.
  for (int slot = 0; slot < 16; ++slot) {
    std::uint32_t rest = static_cast<std::uint32_t>(awake) >> slot;
    if (rest == 0) break;
    slot += std::countr_zero(rest);
    Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!p || !p->Travelling()) {
      awake = static_cast<std::uint16_t>(awake & ~(1u << slot));
      continue;
    }
    if (p->Running()) p->PhysicsStep();
  }
}

bool PinMotion::NeedsFrames() const {
  for (std::uint32_t m = awake; m != 0; m &= m - 1) {
    const Pin* p = PlayersManager::allPins[static_cast<std::size_t>(std::countr_zero(m))];
    if (p && p->Running() && !p->audioPlaying && p->Travelling()) return true;
  }
  return false;
}

}  // namespace brisquel
