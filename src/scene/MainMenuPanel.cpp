#include "scene/Panels.h"

#include "app/UIManager.h"
#include "board/effects/Accelerometer.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/IconChangeAndShake.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

namespace {

// The menu's die, whose eyes follow the device's tilt.
void BuildMascot(engine::GameObject& panel) {
  engine::GameObject& mascot = panel.CreateChild("mascot");
  Rect(mascot, {240, 530}, {120, 120});
  AddImage(mascot, "Sprites/mascot", kWhite).raycastTarget = false;
  engine::GameObject* eyes[2] = {};
  const char* names[2] = {"leftEye", "rightEye"};
  for (int i = 0; i < 2; ++i) {
    eyes[i] = &mascot.CreateChild(names[i]);
    Centred(*eyes[i], {i == 0 ? -19.0f : 19.0f, 10.0f}, {22, 22});
    AddImage(*eyes[i], "Sprites/pupil", kWhite).raycastTarget = false;
  }
  eyes[0]->AddComponent<Accelerometer>().rightEye = eyes[1];
}

}  // namespace

void BuildMainMenu(engine::GameObject& canvas, UIManager& ui) {
  ui.panelMain = &Panel(canvas, "panelMain", "PanelMain", true);
  ui.textCoinsStart = &TextAt(*ui.panelMain, "textCoinsStart", {400, 760}, {140, 40}, "0", 24);
  engine::Text& title = TextAt(*ui.panelMain, "title", {240, 672}, {440, 110}, "Brisquel", 72);
  title.fontStyle = engine::Text::FontStyle::Bold;
  BuildMascot(*ui.panelMain);
  engine::GameObject& holder = ui.panelMain->CreateChild("mainButtonsHolder");
  Stretch(holder);
  ui.mainButtonsHolder = &holder;
  AddLabel(ButtonAt(holder, "Play", {240, 420}, {240, 80}, "Sprites/button", [&ui] { ui.Play(); }),
           "Play", 34);
  engine::GameObject& stats = ButtonAt(holder, "LocalStats", {240, 322}, {240, 70},
                                       "Sprites/button", [&ui] { ui.LocalStats(0); });
  AddLabel(stats, "Statistics", 28);
  // What the statistics count, one picture after another.
  engine::GameObject& icon = stats.CreateChild("statsIcon");
  Rect(icon, {30, 35}, {44, 44});
  auto& iconImage = AddImage(icon, "", kWhite);
  iconImage.raycastTarget = false;
  auto& cycle = stats.AddComponent<IconChangeAndShake>();
  cycle.equButton = &iconImage;
  auto icons = CyclingIcons();
  engine::Handle<engine::Sprite>* slots[8] = {&cycle.equIcon1, &cycle.equIcon2, &cycle.equIcon3,
                                              &cycle.equIcon4, &cycle.equIcon5, &cycle.equIcon6,
                                              &cycle.equIcon7, &cycle.equIcon8};
  for (std::size_t i = 0; i < icons.size(); ++i) *slots[i] = icons[i];
  AddLabel(ButtonAt(holder, "Info", {240, 236}, {240, 70}, "Sprites/button", [&ui] { ui.Info(0); }),
           "Rules", 28);
  AddLabel(ButtonAt(holder, "Quit", {240, 150}, {240, 70}, "Sprites/button", [&ui] { ui.Quit(); }),
           "Quit", 28);
}

}  // namespace brisquel
