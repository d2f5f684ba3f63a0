#include "engine/sdl/SdlInput.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInput.h"

namespace engine::sdl {

namespace {
template <class T>
T* FindLive(Scene& scene, T* wanted) {
  if (!wanted) return nullptr;
  for (auto& root : scene.roots()) {
    for (T* t : root->template GetComponentsInChildren<T>(true)) {
      if (t == wanted) return t;
    }
  }
  return nullptr;
}

template <class T>
T* InParents(GameObject* o) {
  for (; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>(); t && t->enabled()) return t;
  }
  return nullptr;
}

InputField* FocusedField(Scene& scene) {
  for (auto& root : scene.roots()) {
    for (InputField* f : root->GetComponentsInChildren<InputField>(false)) {
      if (f->isFocused() && f->IsInteractable()) return f;
    }
  }
  return nullptr;
}

std::optional<KeyCode> GameKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_F12:
      return KeyCode::F12;
    default:
      return std::nullopt;
  }
}

Vec2 CanvasDelta(const Canvas& canvas, Vec2 screenDelta) {
  return canvas.ScreenToCanvas(screenDelta);
}
}  // namespace

std::optional<Vec2> PointerGeometry::WindowToScreen(Vec2 windowPoint) const {
  // SDL reports the pixel a pointer is on; its centre is half a pixel further.
  Vec2 drawable = WindowToDrawable(windowPoint + Vec2{0.5f, 0.5f}, windowSize, drawableSize);
  return box.SurfaceToScreen(drawable, screen);
}

GameObject* HitAtScreen(Scene& scene, Vec2 screenPixel) {
  auto items = DrawOrder(scene);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable || !it->canvas) continue;
    Vec2 p = it->canvas->ScreenToCanvas(screenPixel);
    if (it->clipped) {
      const engine::Rect& c = it->clip;
      if (p.x < c.x || p.y < c.y || p.x > c.x + c.width || p.y > c.y + c.height) continue;
    }
    if (QuadContains(it->corners, p)) return &it->graphic->gameObject();
  }
  return nullptr;
}

bool SdlInput::Enqueue(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_MINIMIZED &&
          e.window.event != SDL_WINDOWEVENT_RESTORED) {
        return false;
      }
      break;
    default:
      return false;
  }
  queue.push_back(e);
  return true;
}

void SdlInput::Deliver(Scene& scene, const PointerGeometry& g) {
  auto batch = std::move(queue);
  queue.clear();
  for (const SDL_Event& e : batch) Handle(scene, g, e);
}

void SdlInput::Handle(Scene& scene, const PointerGeometry& g, const SDL_Event& e) {
  auto fingerPoint = [&](const SDL_TouchFingerEvent& f) {
    return Vec2{f.x * g.windowSize.x, f.y * g.windowSize.y};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as fingers too; their copies as mouse events are ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      PointerDown(
          scene, g.WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
          false, 0);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !press.active || press.touch) return;
      PointerMove(scene, g, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (press.active && !press.touch) {
        PointerMove(scene, g, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        PointerUp(scene, g);
      }
      return;
    case SDL_FINGERDOWN:
      if (press.active) return;
      PointerDown(scene, g.WindowToScreen(fingerPoint(e.tfinger)), true, e.tfinger.fingerId);
      return;
    case SDL_FINGERMOTION:
      if (press.active && press.touch && press.finger == e.tfinger.fingerId) {
        PointerMove(scene, g, fingerPoint(e.tfinger));
      }
      return;
    case SDL_FINGERUP:
      if (press.active && press.touch && press.finger == e.tfinger.fingerId) {
        PointerMove(scene, g, fingerPoint(e.tfinger));
        PointerUp(scene, g);
      }
      return;
    case SDL_MOUSEWHEEL:
      Wheel(scene, g, e.wheel);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(scene, e.key, e.type == SDL_KEYDOWN);
      return;
    case SDL_TEXTINPUT:
      if (InputField* field = FocusedField(scene)) field->Type(e.text.text);
      return;
    case SDL_WINDOWEVENT: {
      bool minimized = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
      if (minimized != paused) {
        paused = minimized;
        scene.BroadcastPause(paused);
      }
      return;
    }
    default:
      return;
  }
}

void SdlInput::PointerDown(Scene& scene, std::optional<Vec2> screen, bool touch,
                           SDL_FingerID finger) {
  press = {};
  if (!screen) return;
  press.active = true;
  press.touch = touch;
  press.finger = finger;
  press.start = press.last = *screen;
  GameObject* hit = HitAtScreen(scene, *screen);
  press.scroll = InParents<ScrollRect>(hit);
  if (hit) press.slider = dynamic_cast<Slider*>(UiInput::HandlerOf(*hit));
}

void SdlInput::PointerMove(Scene& scene, const PointerGeometry& g, Vec2 windowPoint) {
  // Outside the letterbox the pointer is held at the nearest edge of the screen.
  Vec2 drawable = WindowToDrawable(windowPoint, g.windowSize, g.drawableSize);
  drawable.x = std::clamp(drawable.x, static_cast<float>(g.box.x),
                          static_cast<float>(g.box.x + g.box.width - 1));
  drawable.y = std::clamp(drawable.y, static_cast<float>(g.box.y),
                          static_cast<float>(g.box.y + g.box.height - 1));
  auto screen = g.box.SurfaceToScreen(drawable, g.screen);
  if (!screen) return;
  float slop = kTapSlop * g.screen.x / 480.0f;
  if (!press.dragging && (*screen - press.start).SqrMagnitude() > slop * slop) {
    press.dragging = true;
  }
  if (!press.dragging) return;
  if (Slider* slider = FindLive(scene, press.slider); slider && slider->IsInteractable()) {
    if (Canvas* canvas = Canvas::RootOf(slider->gameObject())) {
      slider->OnPointerClick(canvas->ScreenToCanvas(*screen));
    }
  } else if (ScrollRect* scroll = FindLive(scene, press.scroll)) {
    if (Canvas* canvas = Canvas::RootOf(scroll->gameObject())) {
      scroll->ScrollBy(CanvasDelta(*canvas, *screen - press.last));
    }
  }
  press.last = *screen;
}

void SdlInput::PointerUp(Scene& scene, const PointerGeometry&) {
  if (press.active && !press.dragging) UiInput::TapScreen(scene, press.start);
  press = {};
}

void SdlInput::Key(Scene& scene, const SDL_KeyboardEvent& key, bool down) {
  if (key.repeat) return;
  auto code = GameKey(key.keysym.sym);
  if (!code) return;
  if (*code == KeyCode::Escape) {
    // The back key is a button: one tap per press.
    if (down) Input::Tap(KeyCode::Escape);
    return;
  }
  if (down) {
    Input::Press(*code);
    if (InputField* field = FocusedField(scene)) {
      if (*code == KeyCode::Backspace) field->Backspace();
      if (*code == KeyCode::Return) field->DeactivateInputField();
    }
  } else {
    Input::Release(*code);
  }
}

void SdlInput::Wheel(Scene& scene, const PointerGeometry& g, const SDL_MouseWheelEvent& wheel) {
  auto screen =
      g.WindowToScreen({static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)});
  if (!screen) return;
  ScrollRect* scroll = InParents<ScrollRect>(HitAtScreen(scene, *screen));
  if (!scroll) return;
  float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  // Turning the wheel down shows what lies below: the content moves up.
  scroll->ScrollBy({-wheel.preciseX * kWheelStep * flip, -wheel.preciseY * kWheelStep * flip});
}

}  // namespace engine::sdl
