#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {

class Toggle;

/// Makes its toggles exclusive: at most one is on. Toggles join with Toggle::SetGroup. A group
/// that is disabled or inactive leaves its toggles independent.
class ToggleGroup : public Component {
 public:
  ToggleGroup() = default;
  ~ToggleGroup() override;

  bool allowSwitchOff = false;

  const std::vector<Toggle*>& toggles() const { return members; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns every toggle off, even when the group does not allow switching off.
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  bool Governs() const;
  bool IsOnlyOneOn(const Toggle& t) const;
  void TurnOthersOff(Toggle& keep, bool notify);

  std::vector<Toggle*> members;
};

}  // namespace engine
