/*
 * Turns linear progress between two keys into eased progress; the quadratic curves start at 0 and
 * end at 1.
 */
#include "engine/anim/Ease.h"

namespace engine {

float ApplyEase(Ease ease, float u) {
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::InQuad:
      return u * u;
    case Ease::OutQuad:
      return u * (2.0f - u);
    case Ease::InOutQuad:
      // Both halves give 0.5 at the middle; 0.75 gives 0.875.
      return u < 0.5f ? 2.0f * u * u : -1.0f + (4.0f - 2.0f * u) * u;
    case Ease::Constant:
      return 0.0f;
  }
  return u;
}

}  // namespace engine
