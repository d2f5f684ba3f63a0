#pragma once

namespace engine {

/// The shape of the way from one keyframe to the next. Constant holds the first key's value until
/// the next key.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, Constant };

/// Maps the fraction `u` (0 to 1) of a segment to the fraction of the value change.
float ApplyEase(Ease ease, float u);

}  // namespace engine
