#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

/// An on/off control. Setting the value from code fires onValueChanged when the value changes, as
/// players' toolkits do; SetIsOnWithoutNotify does not. A person's tap flips it. In a group,
/// turning one toggle on turns the others off (each firing its own handler), and unless the group
/// allows switching off, the last toggle that is on stays on.
class Toggle : public Selectable {
 public:
  Toggle() = default;
  ~Toggle() override;

  UiEvent<bool> onValueChanged;
  /// The check mark: drawn while on, hidden (faded) while off.
  Graphic* graphic = nullptr;

  bool isOn() const { return on; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return groupPtr; }
  void SetGroup(ToggleGroup* newGroup);

  void OnPointerClick(Vec2 canvasPoint) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void UpdateGraphic();
  /// Off without asking the group, for the group itself.
  void ForceOff(bool notify);

  bool on = false;
  ToggleGroup* groupPtr = nullptr;
};

}  // namespace engine
