// The question that offers an unfinished match on the main menu, and the match journal behind it.
#include "app/GameManager.h"
#include "app/MatchJournal.h"
#include "app/UIManager.h"
#include "engine/Scene.h"
#include "localization/UiText.h"
#include "rules/PlayersManager.h"
#include "scene/PanelChrome.h"
#include "scene/Panels.h"

namespace brisquel {

using namespace scenekit;

// Builds the hidden resume page, attaches a MatchJournal to the game's object and points it at the
// page, the players and ui. The buttons hold the journal by reference, so that component must
// outlast them.
void BuildResumePanel(engine::GameObject& canvas, UIManager& ui) {
  engine::GameObject& page = Panel(canvas, "panelResume", nullptr, false);
  auto* game = canvas.scene().FindObjectOfType<GameManager>(true);
  // The journal needs the game's object, so without a GameManager the page stays an empty hidden
  // panel. The game must therefore be in the scene before this builder runs.
  if (!game) return;
  auto& journal = game->gameObject().AddComponent<MatchJournal>();
  // Looked up on the same object as GameManager, and null when PlayersManager is not there.
  journal.players = game->gameObject().GetComponent<PlayersManager>();
  journal.ui = &ui;
  journal.panelResume = &page;

  constexpr engine::Vec2 kBox{400, 290};
  engine::GameObject& box = DialogOn(page, {240, 420}, kBox);
  engine::Text& title =
      TextAt(box, "resumeTitle", {kBox.x / 2, 238}, {340, 44}, "Unfinished match", 30, kInk);
  title.fontStyle = engine::Text::FontStyle::Bold;
  title.wrap = false;
  UiText::Mark(Fit(title, 14), "resume.title");
  engine::Text& question = TextAt(box, "resumeQuestion", {kBox.x / 2, 160}, {330, 88},
                                  "Continue where you left off?", 24, kInk);
  UiText::Mark(Fit(question, 12), "resume.question");
  UiText::MarkLabel(IconButton(box, "ResumeYes", {112, 58}, {150, 64}, "Sprites/Icons/check", "Yes",
                               26, [&journal] { journal.ResumeYes(); }),
                    "common.yes");
  UiText::MarkLabel(IconButton(box, "ResumeNo", {288, 58}, {150, 64}, "Sprites/Icons/close", "No",
                               26, [&journal] { journal.ResumeNo(); }),
                    "common.no");
}

}  // namespace brisquel
