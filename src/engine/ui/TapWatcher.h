#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct TapResult;

/// A component that hears of every tap on the screen, whatever the tap hit: a control, a graphic
/// that swallowed it, or nothing. UiInput tells every active and enabled watcher after the tap has
/// been delivered, so a watcher never changes what the tap itself reaches.
class TapWatcher : public Component {
 public:
  /// `canvasPoint` is the tap in the units of the watcher's root canvas (origin bottom-left, y
  /// up); a watcher outside any canvas gets the point as the tap gave it.
  virtual void OnScreenTap(Vec2 canvasPoint, const TapResult& tap) = 0;
};

}  // namespace engine
