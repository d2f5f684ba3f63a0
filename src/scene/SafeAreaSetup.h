#pragma once

#include "engine/GameObject.h"

namespace brisquel {

class UIManager;

/// Fits the interface to any portrait screen and to its safe area, once every panel is built:
/// each canvas of the scene scales so that the 480 x 800 layout fits its safe area, gets its
/// "SafeArea" rectangle and its NotchedDevicesSupport, and its panels lie in that rectangle with
/// their controls anchored to the edge they were placed at (or to the middle). The interface
/// canvas also gets the two strips outside the safe area (`backGroundUp`, `backGroundDown`),
/// coloured by the panels, and the bottom buttons of the menu and the players panel their
/// PanelMode.
void SetUpSafeArea(engine::GameObject& canvas, UIManager& ui);

}  // namespace brisquel
