#pragma once

#include "engine/Component.h"

namespace engine {

/// Clips everything below its object to its rectangle, for drawing and for taps: the viewport of
/// a scroll list, so that rows scrolled out of view are neither seen nor tapped. The clip is the
/// axis-aligned bounds of the rectangle in canvas units; nested masks intersect.
class RectMask : public Component {};

}  // namespace engine
