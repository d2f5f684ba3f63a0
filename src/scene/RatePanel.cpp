/*
 * Builds the page that asks for a rating and the notice shown for sharing, both hidden at first.
 * BuildRatePanel gives the page to UIManager, GameManager and a new RatePrompt, then connects the
 * buttons: rating goes to ShareAndRate, later to UIManager and no to RatePrompt. ShareAndRate is
 * looked up by its object's name, so that object must exist before this builder runs.
 */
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
  // Below the menu's last row of buttons, so that none is hidden while it shows.
  Rect(notice, {240, 64}, {440, 64});
  auto& back = AddImage(notice, "Sprites/dialog", kWhite);
  back.type = engine::Image::Type::Sliced;
  back.raycastTarget = false;
  engine::GameObject& check = notice.CreateChild("check");
  Rect(check, {36, 32}, {34, 34});
  AddImage(check, "Sprites/Icons/check", {0.2f, 0.62f, 0.3f, 1}).raycastTarget = false;
  engine::GameObject& icon = notice.CreateChild("icon");
  Rect(icon, {76, 32}, {30, 30});
  AddImage(icon, "Sprites/Icons/share", kInk).raycastTarget = false;
  engine::Text& text = TextAt(notice, "shareNoticeText", {258, 32}, {316, 44}, "", 18, kInk);
  text.alignment = engine::Text::Alignment::MiddleLeft;
  text.wrap = false;
  Fit(text, 10);
  notice.SetActive(false);
  // ShareAndRate gets both pointers because the text is still empty and the notice inactive: it
  // needs them to fill in the words and show it.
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
  // The prompt sits on the game's object, so hiding the page does not deactivate it.
  auto& prompt = game.gameObject().AddComponent<RatePrompt>();
  prompt.gManager = &game;
  prompt.panel = &page;
  engine::GameObject* servicesObject = canvas.Find("GameServices");
  // Null when the object or its component is absent. The page is still built, but its rate button
  // then does nothing and no share notice is made.
  ShareAndRate* share = servicesObject ? servicesObject->GetComponent<ShareAndRate>() : nullptr;

  constexpr engine::Vec2 kBox{420, 400};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::GameObject& star = box.CreateChild("star");
  // Centred at 394 in a box 400 high, the star reaches 36 units above the box. Its lower edge at
  // 352 stays clear of the title, whose area ends at 334.
  Rect(star, {kBox.x / 2, kBox.y - 6}, {84, 84});
  AddImage(star, "Sprites/Icons/8", kWhite).raycastTarget = false;
  auto& texts = page.AddComponent<RateLocalization>();
  texts.title = &TextAt(box, "title", {kBox.x / 2, 310}, {360, 48}, "Enjoying Brisquel?", 30, kInk);
  texts.title->fontStyle = engine::Text::FontStyle::Bold;
  Fit(*texts.title, 14);
  texts.message = &TextAt(box, "message", {kBox.x / 2, 224}, {360, 110},
                          "If you like the game, please take a moment to rate it.", 22, kInk);
  Fit(*texts.message, 12);
  UiText::MarkLabel(
      IconButton(
          box, "RateUs", {kBox.x / 2, 130}, {300, 62}, "Sprites/Icons/star", "Rate now", 26,
          [share] {
            if (share) share->RateUs();
          },
          Caption::Centred),
      "rate.now");
  // The quarter points are moved inwards by 10, giving centres at 115 and 305: two buttons 176
  // wide with 14 units between them and 27 at the sides.
  UiText::MarkLabel(
      IconButton(box, "BackFromRateStart", {kBox.x / 4 + 10, 56}, {176, 56}, "Sprites/Icons/close",
                 "Later", 22, [&ui] { ui.BackFromRateStart(); }),
      "rate.later");
  UiText::MarkLabel(IconButton(box, "NeverRate", {kBox.x * 3 / 4 - 10, 56}, {176, 56}, "", "No", 22,
                               [] { RatePrompt::Declined(); }),
                    "common.no");
  if (share) BuildShareNotice(canvas, *share);
}

}  // namespace brisquel
