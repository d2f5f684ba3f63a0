/*
 * Holds non-owning pointers to the member toggles and, when a toggle asks during its own change,
 * switches the others off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"

namespace engine {

ToggleGroup::~ToggleGroup() {
  // Clears the back pointers directly; calling SetGroup here would erase from the list being
  // walked.
  for (Toggle* t : members) t->groupPtr = nullptr;
}

void ToggleGroup::Register(Toggle& t) {
  if (std::find(members.begin(), members.end(), &t) == members.end()) members.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase(members, &t);
}

bool ToggleGroup::Governs() const {
  // Toggle::Set asks this at each change, so disabling the group does not drop its members.
  return enabled() && gameObject().activeInHierarchy();
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : members) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

bool ToggleGroup::IsOnlyOneOn(const Toggle& t) const {
  // An off toggle returns false, so setting it off again is not turned into on.
  if (!t.isOn()) return false;
  return std::none_of(members.begin(), members.end(),
                      [&](Toggle* o) { return o != &t && o->isOn(); });
}

void ToggleGroup::TurnOthersOff(Toggle& keep, bool notify) {
  // A copy: a handler may move toggles in or out of the group.
  auto others = members;
  for (Toggle* t : others) {
    if (t != &keep) t->ForceOff(notify);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  auto all = members;
  for (Toggle* t : all) t->ForceOff(notify);
}

}  // namespace engine
