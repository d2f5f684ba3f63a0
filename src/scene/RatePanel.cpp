#include "scene/Panels.h"

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "localization/RateLocalization.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

void BuildRatePanel(engine::GameObject& canvas, UIManager& ui, GameManager& game) {
  // Over the main menu; it has no back-key tag of its own, and the menu's back key waits while
  // it is shown.
  engine::GameObject& page = Panel(canvas, "panelRateStart", nullptr, false);
  ui.panelRateStart = &page;
  game.panelRateStart = &page;
  constexpr engine::Vec2 kBox{420, 330};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::GameObject& star = box.CreateChild("star");
  Rect(star, {kBox.x / 2, kBox.y - 6}, {84, 84});
  AddImage(star, "Sprites/Icons/8", kWhite).raycastTarget = false;
  auto& texts = page.AddComponent<RateLocalization>();
  texts.title = &TextAt(box, "title", {kBox.x / 2, 232}, {340, 48}, "Enjoying Brisquel?", 30, kInk);
  texts.title->fontStyle = engine::Text::FontStyle::Bold;
  Fit(*texts.title, 14);
  texts.message = &TextAt(box, "message", {kBox.x / 2, 150}, {340, 110},
                          "If you like the game, please take a moment to rate it.", 22, kInk);
  Fit(*texts.message, 12);
  UiText::MarkLabel(
      IconButton(box, "BackFromRateStart", {kBox.x / 2, 58}, {200, 62}, "Sprites/Icons/close",
                 "Later", 24, [&ui] { ui.BackFromRateStart(); }),
      "rate.later");
}

}  // namespace brisquel
