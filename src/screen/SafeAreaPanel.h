#pragma once

#include "engine/Component.h"

namespace brisquel {

/// A panel that is its canvas's own child but lies in the canvas's "SafeArea" rectangle as if it
/// sat inside it: its anchors follow that rectangle's, so whatever the panel lays out keeps clear
/// of notches and system bars. The canvas's NotchedDevicesSupport moves it whenever it fits the
/// safe area; the panel catches up by itself when it is shown.
class SafeAreaPanel : public engine::Component {
 public:
  void OnEnable() override { Follow(); }
  /// Takes the anchors of the parent's "SafeArea" rectangle; nothing when there is none.
  void Follow();
};

}  // namespace brisquel
