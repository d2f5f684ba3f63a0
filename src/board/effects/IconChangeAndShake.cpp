/*
 * Steps a button's image through eight sprites, once on enabling and then on a repeating timer.
 * The position in activeIcon outlasts a disable, so the cycle resumes where it stopped.
 */
#include "board/effects/IconChangeAndShake.h"

#include "engine/ui/Image.h"

namespace brisquel {

void IconChangeAndShake::OnEnable() {
  ChangeIcon();
  InvokeRepeating([this] { ChangeIcon(); }, kIconSeconds, kIconSeconds);
}

void IconChangeAndShake::OnDisable() {
  StopAllSteps();
}

const engine::Handle<engine::Sprite>* IconChangeAndShake::Icon(int n) const {
  const engine::Handle<engine::Sprite>* icons[8] = {&equIcon1, &equIcon2, &equIcon3, &equIcon4,
                                                    &equIcon5, &equIcon6, &equIcon7, &equIcon8};
  // activeIcon is public, so a number outside 1 to 8 gives null and ChangeIcon keeps the old
  // picture.
  return n >= 1 && n <= 8 ? icons[n - 1] : nullptr;
}

void IconChangeAndShake::ChangeIcon() {
  const auto* icon = Icon(activeIcon);
  if (equButton && icon) {
    equButton->sprite = *icon;
    equButton->SetAllDirty();
  }
  activeIcon = activeIcon >= 8 ? 1 : activeIcon + 1;
}

}  // namespace brisquel
