#include "screen/PanelMode.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace brisquel {

void PanelMode::Awake() {
  heigtRatio = static_cast<float>(engine::Screen::height) / 800.0f;
}

void PanelMode::OnEnable() {
  y = heigtRatio * 17.5f + static_cast<float>(CalculateBannerHeight());
  for (engine::GameObject* button : {optionsButton, shareButton, localStatsButton}) {
    if (!button) continue;
    // `y` is in screen pixels above the safe area's lower edge, so that the buttons keep clear
    // of a phone's system bar; the interface's world is the canvas.
    float pixelY = engine::Screen::safeArea.y + y;
    engine::Canvas* canvas = engine::Canvas::RootOf(*button);
    float canvasY = canvas ? canvas->ScreenToCanvas(engine::Vec2{0.0f, pixelY}).y : pixelY;
    engine::Vec2 p = button->Position();
    button->SetPosition({p.x, canvasY});
  }
}

int PanelMode::CalculateBannerHeight() {
  // Halves go to the even neighbour, as the platform's rounding does.
  int s = static_cast<int>(std::nearbyint(engine::Screen::dpi / 160.0f));
  int h = engine::Screen::height;
  if (s * 400 < h) return s * 720 < h ? s * 90 : s * 50;
  return s * 32;
}

}  // namespace brisquel
