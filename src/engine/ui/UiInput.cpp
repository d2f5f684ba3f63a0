/*
 * Turns a point or a named object into an action on a control. A tap lists the scene's graphics in
 * drawing order, finds the topmost hit, climbs from it to a control and calls OnPointerClick, then
 * tells the watchers. Click, TypeText, SetToggle and SetSlider skip the hit test and the watchers,
 * checking activity and interactability themselves. The class keeps no state: focus lives in the
 * fields, and EndEditing finds it by searching the scene.
 */
#include "engine/ui/UiInput.h"

#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TapWatcher.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
bool Hits(const DrawItem& item, Vec2 p) {
  if (!item.raycastable) return false;
  if (item.clipped) {
    const engine::Rect& c = item.clip;
    // The edges count as inside: a clip with x 10 and width 20 admits x from 10 to 30.
    if (p.x < c.x || p.y < c.y || p.x > c.x + c.width || p.y > c.y + c.height) return false;
  }
  return QuadContains(item.corners, p);
}

// The topmost hit, with the point measured in that item's canvas.
const DrawItem* Topmost(const std::vector<DrawItem>& items,
                        const std::function<Vec2(const DrawItem&)>& pointIn, Vec2& point) {
  // Last drawn lies on top, so the walk runs backwards. The result points into `items`, which must
  // outlive it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Vec2 p = pointIn(*it);
    if (Hits(*it, p)) {
      point = p;
      return &*it;
    }
  }
  return nullptr;
}

// Every active watcher, after the tap: `pointFor` measures the tap in a watcher's root canvas.
void TellWatchers(Scene& scene, const TapResult& tap,
                  const std::function<Vec2(const Canvas*)>& pointFor) {
  // Gathered before the first call, so a watcher that changes the scene does not disturb the
  // search; activity is tested at the call, so one watcher can silence a later one.
  std::vector<TapWatcher*> watchers;
  for (auto& root : scene.roots()) {
    for (TapWatcher* w : root->GetComponentsInChildren<TapWatcher>()) watchers.push_back(w);
  }
  for (TapWatcher* w : watchers) {
    if (w->isActiveAndEnabled()) w->OnScreenTap(pointFor(Canvas::RootOf(w->gameObject())), tap);
  }
}

// A local rectangle with x -20 and width 100 gives local x 30, which is then taken to canvas
// units. Without a RectTransform the object's position stands in.
Vec2 CentreOf(GameObject& object) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return object.Position();
  engine::Rect r = rt->LocalRect();
  return rt->LocalToCanvas({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}
}  // namespace

Selectable* UiInput::HandlerOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent()) {
    for (auto& c : o->components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      // A disabled selectable is passed over and the climb goes on, whereas an enabled one that is
      // not interactable stops it and refuses the tap.
      if (s && s->enabled()) return s;
    }
  }
  return nullptr;
}

void UiInput::EndEditing(Scene& scene, const Selectable* keep) {
  for (auto& root : scene.roots()) {
    for (InputField* f : root->GetComponentsInChildren<InputField>(true)) {
      if (f != keep && f->isFocused()) f->DeactivateInputField();
    }
  }
}

TapResult UiInput::Deliver(Scene& scene, GameObject* hit, Vec2 canvasPoint) {
  if (!hit) {
    EndEditing(scene, nullptr);
    return {};
  }
  Selectable* target = HandlerOf(*hit);
  if (!target) {
    EndEditing(scene, nullptr);
    return {UiResult::Blocked, hit, nullptr};
  }
  if (!target->IsInteractable()) return {UiResult::NotInteractable, hit, target};
  // The old field is left before the new control acts. The target itself is kept, so tapping a
  // field that already has the focus does not end its editing.
  EndEditing(scene, target);
  target->OnPointerClick(canvasPoint);
  return {UiResult::Done, hit, target};
}

TapResult UiInput::Tap(Scene& scene, Vec2 canvasPoint) {
  auto items = DrawOrder(scene);
  Vec2 p;
  const DrawItem* top = Topmost(
      items, [canvasPoint](const DrawItem&) { return canvasPoint; }, p);
  TapResult result = Deliver(scene, top ? &top->graphic->gameObject() : nullptr, canvasPoint);
  TellWatchers(scene, result, [canvasPoint](const Canvas*) { return canvasPoint; });
  return result;
}

TapResult UiInput::TapScreen(Scene& scene, Vec2 screenPixel) {
  auto items = DrawOrder(scene);
  Vec2 p;
  const DrawItem* top = Topmost(
      items, [screenPixel](const DrawItem& i) { return i.canvas->ScreenToCanvas(screenPixel); }, p);
  // `p` is in the hit item's own canvas units; on a miss the search leaves it alone and Deliver
  // does not use it.
  TapResult result = Deliver(scene, top ? &top->graphic->gameObject() : nullptr, p);
  TellWatchers(scene, result, [screenPixel](const Canvas* canvas) {
    return canvas ? canvas->ScreenToCanvas(screenPixel) : screenPixel;
  });
  return result;
}

TapResult UiInput::TapOn(GameObject& object) {
  if (!object.activeInHierarchy()) return {UiResult::Inactive, nullptr, nullptr};
  return Tap(object.scene(), CentreOf(object));
}

GameObject* UiInput::HitTest(Scene& scene, Vec2 canvasPoint) {
  auto items = DrawOrder(scene);
  Vec2 p;
  const DrawItem* top = Topmost(
      items, [canvasPoint](const DrawItem&) { return canvasPoint; }, p);
  return top ? &top->graphic->gameObject() : nullptr;
}

UiResult UiInput::CheckControl(const Selectable& control) {
  if (!control.gameObject().activeInHierarchy()) return UiResult::Inactive;
  if (!control.IsInteractable()) return UiResult::NotInteractable;
  return UiResult::Done;
}

UiResult UiInput::Click(GameObject& object) {
  if (!object.activeInHierarchy()) return UiResult::Inactive;
  Selectable* target = HandlerOf(object);
  if (!target) return UiResult::NotSelectable;
  if (!target->IsInteractable()) return UiResult::NotInteractable;
  EndEditing(object.scene(), target);
  // The point is the centre of the object named, which may be a child of the control: for a slider
  // that decides the value.
  target->OnPointerClick(CentreOf(object));
  return UiResult::Done;
}

UiResult UiInput::TypeText(InputField& field, const std::string& text) {
  if (UiResult r = CheckControl(field); r != UiResult::Done) return r;
  if (field.readOnly) return UiResult::ReadOnly;
  EndEditing(field.scene(), &field);
  field.ActivateInputField();
  // Select all and type over it.
  if (!field.text().empty()) field.SetText("");
  field.Type(text);
  field.DeactivateInputField();
  return UiResult::Done;
}

UiResult UiInput::SetToggle(Toggle& toggle, bool on) {
  if (UiResult r = CheckControl(toggle); r != UiResult::Done) return r;
  // Already as asked: a tap would flip it away.
  if (toggle.isOn() == on) return UiResult::Done;
  EndEditing(toggle.scene(), &toggle);
  toggle.OnPointerClick(CentreOf(toggle.gameObject()));
  // Switching off the last lit toggle of a governing group without allowSwitchOff: Toggle::Set
  // turns false back into true, isOn() stays true, and the answer is Unchanged.
  return toggle.isOn() == on ? UiResult::Done : UiResult::Unchanged;
}

UiResult UiInput::SetSlider(Slider& slider, float value) {
  if (UiResult r = CheckControl(slider); r != UiResult::Done) return r;
  EndEditing(slider.scene(), &slider);
  slider.SetValue(value);
  return UiResult::Done;
}

const char* UiInput::Describe(UiResult result) {
  switch (result) {
    case UiResult::Done:
      return "done";
    case UiResult::Missed:
      return "missed";
    case UiResult::Blocked:
      return "blocked";
    case UiResult::NotInteractable:
      return "not interactable";
    case UiResult::Inactive:
      return "inactive";
    case UiResult::NotSelectable:
      return "not selectable";
    case UiResult::ReadOnly:
      return "read only";
    case UiResult::Unchanged:
      return "unchanged";
  }
  return "unknown";
}

}  // namespace engine
