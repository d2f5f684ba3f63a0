#include "scene/Panels.h"

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "localization/RateLocalization.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "services/RatePrompt.h"
#include "services/ShareAndRate.h"

namespace brisquel {

using namespace scenekit;

namespace {

// The notice the desktop share sheet shows at the foot of the screen, over every panel.
void BuildShareNotice(engine::GameObject& canvas, ShareAndRate& share) {
  engine::GameObject& notice = canvas.CreateChild("shareNotice");
  Rect(notice, {240, 120}, {440, 84});
  auto& back = AddImage(notice, "Sprites/dialog", kWhite);
  back.type = engine::Image::Type::Sliced;
  back.raycastTarget = false;
  engine::GameObject& icon = notice.CreateChild("icon");
  Rect(icon, {44, 42}, {44, 44});
  AddImage(icon, "Sprites/Icons/share", kInk).raycastTarget = false;
  engine::GameObject& check = notice.CreateChild("check");
  Rect(check, {64, 24}, {26, 26});
  AddImage(check, "Sprites/Icons/check", {0.2f, 0.62f, 0.3f, 1}).raycastTarget = false;
  engine::Text& text = TextAt(notice, "shareNoticeText", {250, 42}, {350, 64}, "", 18, kInk);
  text.alignment = engine::Text::Alignment::MiddleLeft;
  Fit(text, 10);
  notice.SetActive(false);
  share.notice = &notice;
  share.noticeText = &text;
}

}  // namespace

void BuildRatePanel(engine::GameObject& canvas, UIManager& ui, GameManager& game) {
  // Over every screen; it has no back-key tag of its own, and the menu's back key waits while
  // it is shown.
  engine::GameObject& page = Panel(canvas, "panelRateStart", nullptr, false);
  ui.panelRateStart = &page;
  game.panelRateStart = &page;
  auto& prompt = game.gameObject().AddComponent<RatePrompt>();
  prompt.gManager = &game;
  prompt.panel = &page;
  engine::GameObject* servicesObject = canvas.Find("GameServices");
  ShareAndRate* share = servicesObject ? servicesObject->GetComponent<ShareAndRate>() : nullptr;

  constexpr engine::Vec2 kBox{420, 390};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::GameObject& star = box.CreateChild("star");
  Rect(star, {kBox.x / 2, kBox.y - 6}, {84, 84});
  AddImage(star, "Sprites/Icons/8", kWhite).raycastTarget = false;
  auto& texts = page.AddComponent<RateLocalization>();
  texts.title = &TextAt(box, "title", {kBox.x / 2, 300}, {360, 48}, "Enjoying Brisquel?", 30, kInk);
  texts.title->fontStyle = engine::Text::FontStyle::Bold;
  Fit(*texts.title, 14);
  texts.message = &TextAt(box, "message", {kBox.x / 2, 214}, {360, 110},
                          "If you like the game, please take a moment to rate it.", 22, kInk);
  Fit(*texts.message, 12);
  UiText::MarkLabel(
      IconButton(
          box, "RateUs", {kBox.x / 2, 118}, {300, 62}, "Sprites/Icons/star", "Rate now", 26,
          [share] {
            if (share) share->RateUs();
          },
          Caption::Centred),
      "rate.now");
  UiText::MarkLabel(
      IconButton(box, "BackFromRateStart", {kBox.x / 4 + 6, 46}, {190, 56}, "Sprites/Icons/close",
                 "Later", 22, [&ui] { ui.BackFromRateStart(); }),
      "rate.later");
  UiText::MarkLabel(IconButton(box, "NeverRate", {kBox.x * 3 / 4 - 6, 46}, {190, 56}, "", "No", 22,
                               [] { RatePrompt::Declined(); }),
                    "common.no");
  if (share) BuildShareNotice(canvas, *share);
}

}  // namespace brisquel
