#include "scene/Panels.h"

#include "app/UIManager.h"
#include "rules/LocalStats.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

void BuildStatsPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLocalStats = &Panel(canvas, "panelLocalStats", "PanelLocalStats", false);
  engine::GameObject& panel = *ui.panelLocalStats;
  auto& stats = panel.AddComponent<LocalStats>();
  ui.textCoinsStats = &TextAt(panel, "textCoinsStats", {400, 760}, {140, 40}, "0", 24);
  ButtonAt(panel, "BackFromLocalStats", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromLocalStats(); });
  engine::Text** fields[] = {&stats.sixText, &stats.eatHappyText, &stats.eatSadText, &stats.winText,
                             &stats.loseText};
  const char* names[] = {"sixText", "eatHappyText", "eatSadText", "winText", "loseText"};
  for (std::size_t i = 0; i < 5; ++i) {
    float y = 600.0f - 90.0f * static_cast<float>(i);
    *fields[i] = &TextAt(panel, names[i], {300, y}, {200, 60}, "0", 32);
  }
}

}  // namespace brisquel
