#include "scene/Panels.h"

#include "app/UIManager.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

void BuildQuestions(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLeave = &Panel(canvas, "panelLeave", "PanelLeave", false);
  TextAt(*ui.panelLeave, "question", {240, 480}, {400, 60}, "Leave the game?", 30);
  AddLabel(ButtonAt(*ui.panelLeave, "LeavedGame", {150, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.LeavedGame(); }),
           "Yes", 28);
  AddLabel(ButtonAt(*ui.panelLeave, "CancelLeaveGame", {330, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.CancelLeaveGame(); }),
           "No", 28);

  ui.panelConfirmQuit = &Panel(canvas, "panelConfirmQuit", "PanelQuit", false);
  TextAt(*ui.panelConfirmQuit, "question", {240, 480}, {400, 60}, "Quit?", 30);
  AddLabel(ButtonAt(*ui.panelConfirmQuit, "QuitConfirmed", {150, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.QuitConfirmed(); }),
           "Yes", 28);
  AddLabel(ButtonAt(*ui.panelConfirmQuit, "QuitCanceled", {330, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.QuitCanceled(); }),
           "No", 28);
}

}  // namespace brisquel
