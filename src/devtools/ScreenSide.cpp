/*
 * Maps points to the nine screen regions and regions to their names. Both rely on the enum's
 * values running row by row in the order of kNames.
 */
#include "devtools/ScreenSide.h"

#include <algorithm>
#include <array>

namespace brisquel {

namespace {
constexpr std::array<const char*, 10> kNames = {
    "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft",  "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight", "None",
};

// Which third of [0, length] holds `at`; the far edge belongs to the last third.
int Third(float at, float length) {
  return std::clamp(static_cast<int>(at * 3.0f / length), 0, 2);
}
}  // namespace

const char* ScreenSideName(ScreenSide side) {
  auto i = static_cast<std::size_t>(side);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<ScreenSide> ScreenSideFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<ScreenSide>(i);
  }
  return std::nullopt;
}

ScreenSide ScreenSideAt(engine::Vec2 point, engine::Vec2 size) {
  // Written as a negated test so that NaN sizes also give None.
  if (!(size.x > 0.0f && size.y > 0.0f)) return ScreenSide::None;
  if (!(point.x >= 0.0f && point.x <= size.x && point.y >= 0.0f && point.y <= size.y)) {
    return ScreenSide::None;
  }
  int column = Third(point.x, size.x);
  // y grows upwards but rows count from the top, hence the flip. In a 480x800 area, (400, 100)
  // gives column 2 and row 2, so 8, BottomRight.
  int rowFromTop = Third(size.y - point.y, size.y);
  return static_cast<ScreenSide>(rowFromTop * 3 + column);
}

}  // namespace brisquel
