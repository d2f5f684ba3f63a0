/*
 * Builds two yes-or-no pages, one for leaving a match and one for quitting. Question lays out the
 * shared dialog, wires the two answers and returns the question's text, so that BuildQuestions can
 * hand it to Localization. Both pages start hidden and carry a back tag, so Panel also gives them
 * a DismissDialog.
 */
#include "scene/Panels.h"

#include <functional>
#include <string>

#include "app/UIManager.h"
#include "localization/Localization.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

namespace {

// A yes-or-no question in a dialog over the dimmed screen it asks about.
engine::Text& Question(engine::GameObject& page, const std::string& question,
                       const std::string& yes, std::function<void()> onYes, const std::string& no,
                       std::function<void()> onNo) {
  constexpr engine::Vec2 kBox{400, 250};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::Text& text = TextAt(box, "question", {kBox.x / 2, 165}, {320, 96}, question, 30, kInk);
  text.fontStyle = engine::Text::FontStyle::Bold;
  Fit(text, 16);
  // The arguments yes and no name the button objects; the captions are fixed here. Centred at 112
  // and 288, the buttons stand 37 units from the box's sides with 26 between them.
  UiText::MarkLabel(IconButton(box, yes, {112, 62}, {150, 64}, "Sprites/Icons/check", "Yes", 26,
                               std::move(onYes)),
                    "common.yes");
  UiText::MarkLabel(
      IconButton(box, no, {288, 62}, {150, 64}, "Sprites/Icons/close", "No", 26, std::move(onNo)),
      "common.no");
  return text;
}

}  // namespace

void BuildQuestions(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLeave = &Panel(canvas, "panelLeave", "PanelLeave", false);
  engine::Text& leave = Question(
      *ui.panelLeave, "Leave the game?", "LeavedGame", [&ui] { ui.LeavedGame(); },
      "CancelLeaveGame", [&ui] { ui.CancelLeaveGame(); });

  ui.panelConfirmQuit = &Panel(canvas, "panelConfirmQuit", "PanelQuit", false);
  engine::Text& quit = Question(
      *ui.panelConfirmQuit, "Quit Brisquel?", "QuitConfirmed", [&ui] { ui.QuitConfirmed(); },
      "QuitCanceled", [&ui] { ui.QuitCanceled(); });
  // The questions come from the languages table, which Localization fills itself.
  if (auto* texts = canvas.GetComponent<Localization>()) {
    // Without Localization on the canvas, the questions stay as worded above.
    texts->gameLeaveText = &leave;
    texts->quitGameText = &quit;
  }
}

}  // namespace brisquel
