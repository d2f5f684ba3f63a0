#pragma once

#include <string>

namespace engine {
class Animator;
}

namespace brisquel {

/// The turns of the board and of the corners, and the flashes, as the "Reduced motion" option
/// wants them.
namespace motion {

/// True while the option is on.
bool Reduced();

/// Plays `state` on `anim`. Under reduced motion the state runs its whole course in the next
/// frame, so it ends where the animation would have ended and calls the same operations in the
/// same order, without the movement in between.
void Play(engine::Animator& anim, const std::string& state);

}  // namespace motion

}  // namespace brisquel
