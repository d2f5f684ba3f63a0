#pragma once

#include "engine/Component.h"
#include "settings/Settings.h"

namespace engine {
class GameObject;
}

namespace brisquel {

class CentralObject;

/// The rate-the-app prompt's own rules: the game counts first places in its custom event counter
/// (`CentralObject::rateCounter`, stored under "RateCounter") and asks it to show itself at fixed
/// moments; it shows the rate panel once enough wins and launches have come, at most once a
/// launch, and never again once the player has rated or said no. Lives on the central object.
class RatePrompt : public engine::Component {
 public:
  static constexpr int kWinsBeforeAsking = 2;
  static constexpr int kLaunchesBeforeAsking = 3;
  static constexpr const char* kCounterKey = settings::kRateCounter.Key();
  static constexpr const char* kLaunchesKey = settings::kRateLaunches.Key();
  /// 1 once the player has rated or said no.
  static constexpr const char* kDoneKey = settings::kRateDone.Key();

  CentralObject* gManager = nullptr;
  engine::GameObject* panel = nullptr;

  void Start() override;

  /// Shows the prompt when its conditions are met.
  void ShowIfConditionsMet();
  bool ConditionsMet() const;
  bool AskedThisLaunch() const { return asked; }

  /// The prompt of the running game, if any: asks it to show itself.
  static void Ask();
  /// The player rated: the prompt asks no more.
  static void Rated();
  /// The player said no: hides the prompt, which asks no more.
  static void Declined();

 private:
  static RatePrompt* Current();
  void Finish();

  bool asked = false;
  int launches = 0;
};

}  // namespace brisquel
