#include "scene/Panels.h"

#include "app/UIManager.h"
#include "board/effects/ScrollLimit.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

namespace {

constexpr const char* kRulesText =
    "Two to four seats play on one board, passing the device around. Each seat has four pins "
    "in its yard and a die.\n\n"
    "Tap your die when it glows. A six brings a pin out of the yard onto your start field, "
    "and a six also gives you another throw. Three sixes in a row lose the turn.\n\n"
    "While all your pins are in the yard you have three tries to throw a six.\n\n"
    "Tap a pin that glows to move it by the number thrown. Pins travel once round the track "
    "of 40 fields and then into your four finish fields.\n\n"
    "Landing on another seat's pin sends it back to its yard. Passing over pins does no "
    "harm.\n\n"
    "A pin must reach the finish fields by an exact throw and cannot jump over your own pins "
    "there.\n\n"
    "Seats take their places in the order they bring all four pins home; the match ends when "
    "only one seat is left. Good places earn coins.\n\n"
    "The arrows button turns the board, so that every player can sit on the side nearest "
    "them. The seat at the bottom left is you.\n\n"
    "Against the CPU seats, flash speed lets them play without waiting.";

}  // namespace

void BuildRulesPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelInfo = &Panel(canvas, "panelInfo", "PanelInfo", false);
  engine::GameObject& panel = *ui.panelInfo;
  ui.textCoinsInfo = &TextAt(panel, "textCoinsInfo", {400, 760}, {140, 40}, "0", 24);
  ButtonAt(panel, "BackFromInfo", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromInfo(); });
  engine::Text& title = TextAt(panel, "rulesTitle", {240, 690}, {400, 60}, "Rules", 40);
  title.fontStyle = engine::Text::FontStyle::Bold;

  engine::GameObject& list = panel.CreateChild("rulesScroll");
  Rect(list, {240, 340}, {420, 600});
  // Catches drags between the lines too.
  AddImage(list, "", {0, 0, 0, 0.2f});
  engine::GameObject& viewport = list.CreateChild("viewport");
  auto& view = Stretch(viewport);
  view.sizeDelta = {-30, -30};
  viewport.AddComponent<engine::RectMask>();
  engine::GameObject& content = viewport.CreateChild("content");
  auto& rt = engine::RectTransform::Of(content);
  // Hung from the top of the viewport: at (0, 0) the list shows its start.
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.sizeDelta = {0.0f, 1100.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  engine::Text& text = AddText(content, kRulesText, 22, kWhite);
  text.alignment = engine::Text::Alignment::UpperLeft;
  text.wrap = true;
  auto& scroll = list.AddComponent<engine::ScrollRect>();
  scroll.content = &rt;
  scroll.viewport = &view;
  scroll.horizontal = false;
  // Every opening starts at the top of the rules.
  panel.AddComponent<ScrollLimit>().scrollRect = &rt;
}

}  // namespace brisquel
