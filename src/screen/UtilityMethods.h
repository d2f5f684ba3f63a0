#pragma once

namespace brisquel {

/// Small numeric helpers of the screen code.
class UtilityMethods {
 public:
  /// Re-maps `x` linearly from [inMin, inMax] to [outMin, outMax], without clamping.
  static float Map(float x, float inMin, float inMax, float outMin, float outMax) {
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
  }
};

}  // namespace brisquel
