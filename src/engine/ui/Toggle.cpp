/*
 * Keeps an on/off value, its check mark and its group in step: taps and setters pass through Set,
 * which consults the group, while the group uses ForceOff.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
  // Leaves the group, whose member list would otherwise keep a dangling pointer.
  SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (groupPtr == newGroup) return;
  if (groupPtr) groupPtr->Unregister(*this);
  groupPtr = newGroup;
  if (groupPtr) groupPtr->Register(*this);
}

void Toggle::OnPointerClick(Vec2 /*canvasPoint*/) {
  SetIsOn(!on);
}

void Toggle::Set(bool value, bool notify) {
  bool grouped = groupPtr && groupPtr->Governs();
  // If A alone is on, Set(false) on A becomes true, finds no change below and fires nothing.
  if (!value && grouped && !groupPtr->allowSwitchOff && groupPtr->IsOnlyOneOn(*this)) value = true;
  if (value == on) {
    UpdateGraphic();
    return;
  }
  on = value;
  UpdateGraphic();
  // The others turn off first, so that a handler of this toggle sees the group's final state.
  if (on && grouped) groupPtr->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ForceOff(bool notify) {
  if (!on) return;
  on = false;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(false);
}

void Toggle::UpdateGraphic() {
  if (graphic) graphic->rendererAlpha = on ? 1.0f : 0.0f;
}

}  // namespace engine
