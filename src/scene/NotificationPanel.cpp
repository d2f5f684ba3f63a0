#include "scene/Panels.h"

#include "app/DismissDialog.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "services/RemoteServicesManager.h"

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
  UiText::MarkLabel(
      IconButton(box, "CloseNotification", {kBox.x / 2, 58}, {200, 62}, "Sprites/Icons/close",
                 "Close", 24, [&page] { page.SetActive(false); }),
      "notification.close");
  // The menu's back key does not ask to quit while a message is shown.
  if (ui.panelMain) {
    if (auto* back = ui.panelMain->GetComponent<DismissDialog>()) back->panelPushMessage = &page;
  }
  // The texts come from the last message; its buttons close it or follow its link.
  auto* remote =
      ui.gManager ? ui.gManager->gameObject().GetComponent<RemoteServicesManager>() : nullptr;
  if (!remote) return;
  remote->title = &title;
  remote->message = box.Find("message")->GetComponent<engine::Text>();
  remote->panelNotification = &page;
  remote->panelMain = ui.panelMain;
  engine::GameObject& close = *box.Find("CloseNotification");
  // Side by side with the link's button.
  engine::RectTransform::Of(close).anchoredPosition = {kBox.x / 4 - 3, 58};
  auto& closeClick = close.GetComponent<engine::Button>()->onClick;
  closeClick.RemoveAllListeners();
  closeClick.AddListener([remote] { remote->CloseNotification(); });
  UiText::MarkLabel(
      IconButton(box, "CallForAction", {kBox.x * 3 / 4 + 3, 58}, {200, 62}, "Sprites/Icons/globe",
                 "Open", 24, [remote] { remote->CallForAction(); }),
      "notification.open");
}

}  // namespace brisquel
