#include "board/Motion.h"

#include "board/BoardSettings.h"
#include "engine/anim/Animator.h"

namespace brisquel::motion {

namespace {
// Any frame, however short, covers the longest turn many times over at this speed.
constexpr float kInstant = 1.0e6f;
}  // namespace

bool Reduced() {
  return BoardSettings::reducedMotionIsOn == 1;
}

void Play(engine::Animator& anim, const std::string& state) {
  anim.speed = Reduced() ? kInstant : 1.0f;
  anim.Play(state);
}

}  // namespace brisquel::motion
