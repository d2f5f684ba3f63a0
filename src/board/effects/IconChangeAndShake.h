#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class Image;
}

namespace brisquel {

/// A button whose picture cycles through eight icons, one every 3 s while it is shown, to draw
/// the eye to it. On the button.
class IconChangeAndShake : public engine::Component {
 public:
  static constexpr float kIconSeconds = 3.0f;

  /// The button's image.
  engine::Image* equButton = nullptr;
  engine::Handle<engine::Sprite> equIcon1, equIcon2, equIcon3, equIcon4, equIcon5, equIcon6,
      equIcon7, equIcon8;
  /// The icon shown next, 1 to 8.
  int activeIcon = 1;

  void OnEnable() override;
  void OnDisable() override;

  /// Shows icon `activeIcon` and moves on to the following one, after 8 back to 1.
  void ChangeIcon();

 private:
  const engine::Handle<engine::Sprite>* Icon(int n) const;
};

}  // namespace brisquel
