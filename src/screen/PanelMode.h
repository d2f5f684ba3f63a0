#pragma once

#include "engine/Component.h"

namespace brisquel {

/// Places its panel's options, share and statistics buttons above the bottom reserve that a
/// banner needs on this screen.
class PanelMode : public engine::Component {
 public:
  engine::GameObject* optionsButton = nullptr;
  engine::GameObject* shareButton = nullptr;
  engine::GameObject* localStatsButton = nullptr;
  float heigtRatio = 0.0f;
  float y = 0.0f;

  void Awake() override;
  void OnEnable() override;

  /// The bottom reserve in pixels for the screen's height and density.
  static int CalculateBannerHeight();
};

}  // namespace brisquel
