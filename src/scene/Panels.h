#pragma once

#include "engine/GameObject.h"

namespace brisquel {

class GameManager;
class PlayersManager;
class UIManager;
class WinnerManager;

/// One builder per panel of the interface canvas, each in its own file; `BuildGameScene` calls
/// them in drawing order.
void BuildMainMenu(engine::GameObject& canvas, UIManager& ui);
/// The offer of an unfinished match over the main menu, with the match journal (ResumePanel.cpp).
void BuildResumePanel(engine::GameObject& canvas, UIManager& ui);
void BuildPlayersPanel(engine::GameObject& canvas, UIManager& ui, PlayersManager& players);
void BuildGamePanel(engine::GameObject& canvas, UIManager& ui, GameManager& game,
                    PlayersManager& players, WinnerManager& winners);
void BuildQuestions(engine::GameObject& canvas, UIManager& ui);
void BuildStatsPanel(engine::GameObject& canvas, UIManager& ui);
void BuildLeaderboardPanel(engine::GameObject& canvas, UIManager& ui);
void BuildRulesPanel(engine::GameObject& canvas, UIManager& ui);
void BuildAvatarsPanel(engine::GameObject& canvas, UIManager& ui, PlayersManager& players);
void BuildEquipmentPanel(engine::GameObject& canvas, UIManager& ui);
void BuildFlagsPanel(engine::GameObject& canvas, UIManager& ui);
void BuildRatePanel(engine::GameObject& canvas, UIManager& ui, GameManager& game);
void BuildNotificationPanel(engine::GameObject& canvas, UIManager& ui);
void BuildDeveloperAids(engine::GameObject& canvas, GameManager& game);
void BuildOptionsPanel(engine::GameObject& canvas, UIManager& ui);
void BuildVideoPanel(engine::GameObject& canvas, GameManager& game);

}  // namespace brisquel
