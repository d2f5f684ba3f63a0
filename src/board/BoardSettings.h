#pragma once

namespace brisquel {

/// What the board is told by the options above it: whether the seats' symbols show and whether
/// motion is reduced. The board reads them each time it applies them; the options panel keeps
/// the names the game reads (`PanelOptions::shapesIsOn`, `PanelOptions::reducedMotionIsOn`),
/// each of which is this value.
struct BoardSettings {
  /// 1 while the seats' symbols show on their pins and corners.
  static inline int shapesIsOn = 0;
  /// 1 while the board turns without animation and the flashes are left out.
  static inline int reducedMotionIsOn = 0;
};

}  // namespace brisquel
