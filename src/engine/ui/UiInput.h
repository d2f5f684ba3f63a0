#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;
class InputField;
class Scene;
class Selectable;
class Slider;
class Toggle;

/// What became of a person's action on the interface.
enum class UiResult {
  Done,             // delivered to an interactable control
  Missed,           // nothing tappable under the point
  Blocked,          // the topmost graphic there belongs to no control and swallowed the tap
  NotInteractable,  // the control there (or the one named) is not interactable
  Inactive,         // the object named is not active in the hierarchy
  NotSelectable,    // the object named is no control and lies in none
  ReadOnly,         // the text field named is read-only
  Unchanged,        // the tap was taken but the control kept its value (the last toggle of a group)
};

struct TapResult {
  UiResult result = UiResult::Missed;
  /// The topmost graphic's object under the point, if any.
  GameObject* hit = nullptr;
  /// The control that received (or refused) the tap.
  Selectable* target = nullptr;
};

/// A person's hand on the interface, for the back ends, the script runner and tests. A tap hits
/// the topmost graphic in drawing order (see DrawOrder) that is a raycast target on an active
/// object, and goes to the nearest enabled selectable on that object or its ancestors: a button
/// runs onClick, a toggle flips, a slider takes the value under the point, a text field takes the
/// focus. Any tap ends the editing of a focused text field it does not land on. After a tap (Tap,
/// TapScreen, TapOn) every active TapWatcher hears of it, whatever it hit.
class UiInput {
 public:
  /// A tap at a point in canvas units.
  static TapResult Tap(Scene& scene, Vec2 canvasPoint);
  /// A tap at a screen pixel (origin bottom-left, y up), measured by each canvas in its own units.
  static TapResult TapScreen(Scene& scene, Vec2 screenPixel);
  /// A tap at the centre of the object's rectangle: reaches the object only if nothing covers it.
  static TapResult TapOn(GameObject& object);
  /// The topmost tappable graphic's object at a canvas point, or null.
  static GameObject* HitTest(Scene& scene, Vec2 canvasPoint);

  /// What a tap on the object does when nothing covers it: the object must be active and its
  /// control interactable.
  static UiResult Click(GameObject& object);
  /// Focuses the field, replaces its text by typing `text` character by character (within the
  /// limit), then leaves it, as a person would.
  static UiResult TypeText(InputField& field, const std::string& text);
  /// Taps the toggle when it does not already show `on`.
  static UiResult SetToggle(Toggle& toggle, bool on);
  /// Drags the slider to `value`.
  static UiResult SetSlider(Slider& slider, float value);

  /// The control a tap on `object` goes to: the nearest enabled selectable on it or above it.
  static Selectable* HandlerOf(GameObject& object);
  /// "done", "missed", "blocked", "not interactable", "inactive", "not selectable", "read only",
  /// "unchanged".
  static const char* Describe(UiResult result);

 private:
  static UiResult CheckControl(const Selectable& control);
  static TapResult Deliver(Scene& scene, GameObject* hit, Vec2 canvasPoint);
  static void EndEditing(Scene& scene, const Selectable* keep);
};

}  // namespace engine
