/*
 * Builds the start screen: coins, logo, mascot, a share button and the column of buttons that lead
 * to the other screens. Taps go to UIManager, except sharing, which looks up its service in the
 * scene. The builder also stores the panel in UIManager for later builders to use, and ends by
 * adding the resume panel to the canvas. Captions are created in English and then marked with a
 * text key for localization.
 */
#include "scene/Panels.h"

#include <utility>

#include "app/UIManager.h"
#include "board/effects/Accelerometer.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/IconChangeAndShake.h"
#include "engine/Scene.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "services/ShareAndRate.h"

namespace brisquel {

using namespace scenekit;

namespace {

// The menu's die, whose eyes follow the device's tilt.
void BuildMascot(engine::GameObject& panel) {
  engine::GameObject& mascot = panel.CreateChild("mascot");
  Rect(mascot, {240, 525}, {120, 120});
  AddImage(mascot, "Sprites/mascot", kWhite).raycastTarget = false;
  engine::GameObject* eyes[2] = {};
  const char* names[2] = {"leftEye", "rightEye"};
  for (int i = 0; i < 2; ++i) {
    eyes[i] = &mascot.CreateChild(names[i]);
    // The eyes mirror each other, 19 to either side of the mascot's centre and 10 above it.
    Centred(*eyes[i], {i == 0 ? -19.0f : 19.0f, 10.0f}, {22, 22});
    AddImage(*eyes[i], "Sprites/pupil", kWhite).raycastTarget = false;
  }
  // One component on the left eye is enough; it is handed the right eye as well.
  eyes[0]->AddComponent<Accelerometer>().rightEye = eyes[1];
}

// The shop's button shows one design after another, to invite a look.
void CycleShopIcons(engine::GameObject& button) {
  // The picture is the child named "icon" on the button. If it is absent, the button is left as it
  // was, with no cycling.
  engine::GameObject* icon = button.Find("icon");
  auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // The designs are pictures in their own colours, a little larger than the white glyphs.
  image->color = kWhite;
  engine::RectTransform::Of(*icon).sizeDelta = {44, 44};
  auto& cycle = button.AddComponent<IconChangeAndShake>();
  cycle.equButton = image;
  auto icons = CyclingIcons();
  // Pointers to the separately named fields let a loop fill them. The list must hold at least one
  // icon, for the first picture below, and no more than these eight slots.
  engine::Handle<engine::Sprite>* slots[8] = {&cycle.equIcon1, &cycle.equIcon2, &cycle.equIcon3,
                                              &cycle.equIcon4, &cycle.equIcon5, &cycle.equIcon6,
                                              &cycle.equIcon7, &cycle.equIcon8};
  for (std::size_t i = 0; i < icons.size(); ++i) *slots[i] = icons[i];
  // Replaces the button's glyph at once, so a design is visible from the start.
  image->sprite = icons[0];
}

}  // namespace

void BuildMainMenu(engine::GameObject& canvas, UIManager& ui) {
  // Passed true, unlike the shop, language and game panels, so this screen starts active.
  ui.panelMain = &Panel(canvas, "panelMain", "PanelMain", true);
  engine::GameObject& panel = *ui.panelMain;
  auto* background = panel.GetComponent<engine::Image>();
  background->sprite = engine::Resources::LoadSprite("Sprites/menuBackground");
  // White leaves the background picture in its own colours instead of the panel's tint.
  background->color = kWhite;
  ui.textCoinsStart = &CoinCounter(panel, "textCoinsStart");
  engine::GameObject& logo = panel.CreateChild("logo");
  Rect(logo, {240, 665}, {400, 150});
  auto& logoImage = AddImage(logo, "Sprites/logo", kWhite);
  logoImage.preserveAspect = true;
  logoImage.raycastTarget = false;
  BuildMascot(panel);
  // Sharing, in the top bar's free side; the game services' object carries the share sheet.
  IconButton(panel, "Share", {72, 760}, {60, 52}, "Sprites/Icons/share", "", 20, [&panel] {
    // Looked up at each tap because the leaderboard builder creates this object after the menu. If
    // it is not found, the tap does nothing.
    engine::GameObject* services = panel.scene().Find("GameServices");
    if (auto* share = services ? services->GetComponent<ShareAndRate>() : nullptr) {
      share->OnTextSharingClick();
    }
  });

  engine::GameObject& holder = panel.CreateChild("mainButtonsHolder");
  Stretch(holder);
  // Groups the navigation buttons under one object that UIManager can reach; Share stays outside
  // it.
  ui.mainButtonsHolder = &holder;
  UiText::MarkLabel(IconButton(
                        holder, "Play", {240, 415}, {280, 84}, "Sprites/Icons/play", "Play", 36,
                        [&ui] { ui.Play(); }, Caption::Centred),
                    "menu.play");
  // Two columns of the other screens under the play button.
  constexpr float kLeft = 127.0f, kRight = 353.0f;
  // The columns span 20 to 234 and 246 to 460, which leaves margins of 20 on a width of 480 and a
  // gap of 12. Rows 78 apart leave the same 12 between buttons 66 high.
  constexpr engine::Vec2 kSize{214, 66};
  engine::GameObject& stats =
      IconButton(holder, "LocalStats", {kLeft, 318}, kSize, "Sprites/Icons/stats", "Statistics", 24,
                 [&ui] { ui.LocalStats(0); });
  // The menu passes 0 here, while the shop button over a running match passes 1.
  engine::GameObject& shop =
      IconButton(holder, "Equipment", {kRight, 318}, kSize, "Sprites/Icons/bag", "Shop", 24,
                 [&ui] { ui.Equipment(0); });
  // Has to follow IconButton, whose icon it takes over.
  CycleShopIcons(shop);
  engine::GameObject& rules = IconButton(holder, "Info", {kLeft, 240}, kSize, "Sprites/Icons/info",
                                         "Rules", 24, [&ui] { ui.Info(0); });
  // Mind the names: "Stats" is the leaderboard button, while "LocalStats" opens the statistics.
  engine::GameObject& leaderboard =
      IconButton(holder, "Stats", {kRight, 240}, kSize, "Sprites/Icons/trophy", "Leaderboard", 24,
                 [&ui] { ui.Stats(); });
  engine::GameObject& rate =
      IconButton(holder, "RateUsStart", {kLeft, 162}, kSize, "Sprites/Icons/star", "Rate us", 24,
                 [&ui] { ui.RateUsStart(); });
  engine::GameObject& quit = IconButton(holder, "Quit", {kRight, 162}, kSize, "Sprites/Icons/close",
                                        "Quit", 24, [&ui] { ui.Quit(); });
  // Each caption is paired with its key here; a new button in the columns needs an entry too, or
  // its caption is not marked for localization.
  const std::pair<engine::GameObject*, const char*> kCaptions[] = {
      {&stats, "menu.stats"}, {&shop, "menu.shop"},
      {&rules, "menu.rules"}, {&leaderboard, "menu.leaderboard"},
      {&rate, "menu.rate"},   {&quit, "menu.quit"}};
  for (auto [button, key] : kCaptions) UiText::MarkLabel(*button, key);
  // Attached to the canvas rather than to the menu panel, so it is the menu's sibling and not
  // hidden along with it.
  BuildResumePanel(canvas, ui);
}

}  // namespace brisquel
