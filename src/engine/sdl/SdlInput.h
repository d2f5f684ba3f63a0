#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/Letterbox.h"

namespace engine {
class GameObject;
class Scene;
class ScrollRect;
class Slider;
}  // namespace engine

namespace engine::sdl {

/// Where a window position lands: the window in SDL's coordinates, its drawable in pixels, the
/// letterbox in the drawable and the game's screen size in pixels.
struct PointerGeometry {
  Vec2 windowSize;
  Vec2 drawableSize;
  Letterbox box;
  Vec2 screen;

  /// A window position (SDL's mouse coordinates) to the game's screen pixels (origin bottom-left),
  /// or nothing on a letterbox bar.
  std::optional<Vec2> WindowToScreen(Vec2 windowPoint) const;
};

/// A person's hands on the window, turned into the game's input in the input phase of a frame. The
/// host queues SDL events as they come; Deliver hands them over: a press and release of the left
/// button or a finger that stays within a few units is a tap at the press point (UiInput), a press
/// that moves further drags the scroll view or slider under it instead, the wheel scrolls, keys go
/// to Input (Escape is tapped as the back key), typing goes to the focused text field, and
/// minimizing and restoring the window pause and resume the scene.
class SdlInput {
 public:
  /// Keeps `event` for the next input phase when it is input; false when it is not.
  bool Enqueue(const SDL_Event& event);
  bool HasPending() const { return !queue.empty(); }
  void Deliver(Scene& scene, const PointerGeometry& geometry);

  /// How far (in reference canvas units) a press may move and still be a tap.
  static constexpr float kTapSlop = 12.0f;
  /// Canvas units one wheel notch scrolls.
  static constexpr float kWheelStep = 40.0f;

 private:
  struct Press {
    bool active = false;
    bool touch = false;
    SDL_FingerID finger = 0;
    Vec2 start;
    Vec2 last;
    bool dragging = false;
    ScrollRect* scroll = nullptr;
    Slider* slider = nullptr;
  };

  void Handle(Scene& scene, const PointerGeometry& g, const SDL_Event& e);
  void PointerDown(Scene& scene, std::optional<Vec2> screen, bool touch, SDL_FingerID finger);
  void PointerMove(Scene& scene, const PointerGeometry& g, Vec2 windowPoint);
  void PointerUp(Scene& scene, const PointerGeometry& g);
  void Key(Scene& scene, const SDL_KeyboardEvent& key, bool down);
  void Wheel(Scene& scene, const PointerGeometry& g, const SDL_MouseWheelEvent& wheel);

  std::vector<SDL_Event> queue;
  Press press;
  bool paused = false;
};

/// The topmost tappable object at a screen pixel (origin bottom-left), or null.
GameObject* HitAtScreen(Scene& scene, Vec2 screenPixel);

}  // namespace engine::sdl
