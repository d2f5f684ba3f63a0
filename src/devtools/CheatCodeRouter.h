#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace brisquel {

class EquipmentManager;
class FrameTimeOverlay;
class GameManager;
class TapDetector;
struct DevtoolsSettings;

/// One developer code: the code and the actions it runs, in order.
struct CheatData {
  std::string password;
  std::vector<std::function<void()>> targetMethod;
};

/// Runs the developer actions of the code the tap detector accepts. While active it hands the
/// codes of cheatsData to the detector, in order, and hears its reports. The codes and their
/// actions come from the configuration file (Use); none are built in. Lives on the same object as
/// the detector, under the interface canvas.
class CheatCodeRouter : public engine::Component {
 public:
  using Actions = std::vector<std::function<void()>>;

  std::vector<CheatData> cheatsData;
  TapDetector* detector = nullptr;
  // The state the actions work on, given with the scene.
  GameManager* gManager = nullptr;
  EquipmentManager* equManager = nullptr;
  FrameTimeOverlay* frameTimeOverlay = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  /// The action list of the last entry whose code equals `code` (ordinal), or null.
  const Actions* GetTargetMethod(const std::string& code) const;
  void OnSeqSuccess(const std::string& code);
  void OnSeqFailed(const std::string& error);

  /// Opens the rewarded videos' debugger panel (AdsManager::ShowDebugger).
  void ShowAdsDebugger();

  /// Takes the unlock sequence, its time-out and the codes of the configuration, replacing what
  /// was there; the detector learns the new codes at once.
  void Use(const DevtoolsSettings& settings);
  /// The action of a name of DevtoolsSettings::kActionNames; an empty action for any other name.
  std::function<void()> ActionNamed(const std::string& name);

 private:
  void HandCodesToDetector();

  std::size_t acceptedId = 0;
  std::size_t failedId = 0;
};

}  // namespace brisquel
