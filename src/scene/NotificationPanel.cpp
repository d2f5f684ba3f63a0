#include "scene/Panels.h"

#include "app/DismissDialog.h"
#include "app/UIManager.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

void BuildNotificationPanel(engine::GameObject& canvas, UIManager& ui) {
  // A push message shown in the game, over whatever screen is open.
  engine::GameObject& page = Panel(canvas, "panelNotification", nullptr, false);
  constexpr engine::Vec2 kBox{420, 330};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::Text& title = TextAt(box, "title", {kBox.x / 2, 262}, {340, 48}, "", 30, kInk);
  title.fontStyle = engine::Text::FontStyle::Bold;
  Fit(title, 14);
  Fit(TextAt(box, "message", {kBox.x / 2, 166}, {340, 130}, "", 22, kInk), 12);
  IconButton(box, "CloseNotification", {kBox.x / 2, 58}, {200, 62}, "Sprites/Icons/close", "Close",
             24, [&page] { page.SetActive(false); });
  // The menu's back key does not ask to quit while a message is shown.
  if (ui.panelMain) {
    if (auto* back = ui.panelMain->GetComponent<DismissDialog>()) back->panelPushMessage = &page;
  }
}

}  // namespace brisquel
