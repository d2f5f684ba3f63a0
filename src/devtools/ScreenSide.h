#pragma once

#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace brisquel {

/// The nine regions of the screen in a 3 x 3 grid, read row by row from the top, and none.
enum class ScreenSide {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
  None = 9,
};

/// One step of an unlock sequence: `tapCount` taps in a row on `side`.
struct TapControl {
  ScreenSide side = ScreenSide::None;
  int tapCount = 0;
};

/// "TopLeft" … "BottomRight", "None".
const char* ScreenSideName(ScreenSide side);
/// The side of a name as ScreenSideName writes it (exact case); nothing for any other text.
std::optional<ScreenSide> ScreenSideFromName(std::string_view name);
/// The region of a point measured from the bottom-left corner of an area of `size` (y up);
/// None outside the area or when it has no size.
ScreenSide ScreenSideAt(engine::Vec2 point, engine::Vec2 size);

}  // namespace brisquel
