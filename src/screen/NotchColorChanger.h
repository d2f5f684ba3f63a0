#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
}

namespace brisquel {

/// Colours the strips above and below the safe area while its panel is shown, and hands them back
/// to the match screen's colour when the panel hides over a running match.
class NotchColorChanger : public engine::Component {
 public:
  static constexpr engine::Color kUpper{80.0f / 255.0f, 101.0f / 255.0f, 162.0f / 255.0f, 1.0f};
  static constexpr engine::Color kLower{38.0f / 255.0f, 38.0f / 255.0f, 38.0f / 255.0f, 1.0f};

  engine::Image* backGroundUp = nullptr;
  engine::Image* backGroundDown = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  /// Gives both strips the panel colours.
  static void ApplyPanelColours(engine::Image* up, engine::Image* down);
  /// Gives both strips the match screen's background colour when the match screen is shown.
  static void HandBack(engine::Image* up, engine::Image* down);
};

/// The same colours as NotchColorChanger, applied at the end of the first frame after the panel is
/// shown, so that they win over a colour another component set during that frame.
class DelayedColorChange : public engine::Component {
 public:
  engine::Image* backGroundUp = nullptr;
  engine::Image* backGroundDown = nullptr;
  bool canForceColorChange = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Step ApplyAtEndOfFrame();
};

}  // namespace brisquel
