/*
 * Copies the shared counters to the settings store when asked, and to the panel's captions each
 * time the panel is enabled. A counter that changes while the panel is open is not redrawn here.
 */
#include "rules/LocalStats.h"

#include <string>

#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "settings/Settings.h"

namespace brisquel {

void LocalStats::SaveLocalStats() {
  settings::kSix.Set(SIX);
  settings::kEat.Set(EAT);
  settings::kEaten.Set(EATEN);
  settings::kWin.Set(WIN);
  settings::kLose.Set(LOSE);
  engine::Prefs::Save();
}

void LocalStats::OnEnable() {
  const std::pair<engine::Text*, int> shown[] = {
      {sixText, SIX}, {eatHappyText, EAT}, {eatSadText, EATEN}, {winText, WIN}, {loseText, LOSE}};
  for (const auto& [text, value] : shown) {
    // A caption that was not assigned is skipped and the others are still filled.
    if (text) text->text = std::to_string(value);
  }
}

}  // namespace brisquel
