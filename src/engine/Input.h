#pragma once

#include <set>

#include "engine/Math.h"

namespace engine {

/// The keys the game listens to. Escape is the platform's back key.
enum class KeyCode { Escape, Space, Return, Backspace, S, F12 };

/// Keyboard state of the current frame: what is held, and what went down or up in this frame.
/// The back end presses and releases keys in the input phase; the loop clears the edges first.
class Input {
 public:
  static bool GetKey(KeyCode k) { return held.count(k) > 0; }
  static bool GetKeyDown(KeyCode k) { return down.count(k) > 0; }
  static bool GetKeyUp(KeyCode k) { return up.count(k) > 0; }

  static void Press(KeyCode k) {
    if (held.insert(k).second) down.insert(k);
  }
  static void Release(KeyCode k) {
    if (held.erase(k) > 0) up.insert(k);
  }
  /// A key pressed and released within one frame, as a tap of the back button is.
  static void Tap(KeyCode k) {
    Press(k);
    Release(k);
  }

  /// The device's acceleration in g (x right, y up, z out of the screen).
  static inline Vec2 acceleration{0.0f, -1.0f};

  static void BeginFrame() {
    down.clear();
    up.clear();
  }
  static void Reset() {
    held.clear();
    BeginFrame();
    acceleration = {0.0f, -1.0f};
  }

 private:
  static inline std::set<KeyCode> held;
  static inline std::set<KeyCode> down;
  static inline std::set<KeyCode> up;
};

}  // namespace engine
