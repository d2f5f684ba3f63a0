#include "rules/LocalStats.h"

#include <string>

#include "engine/Prefs.h"
#include "engine/ui/Text.h"

namespace brisquel {

void LocalStats::SaveLocalStats() {
  engine::Prefs::SetInt("SIX", SIX);
  engine::Prefs::SetInt("EAT", EAT);
  engine::Prefs::SetInt("EATEN", EATEN);
  engine::Prefs::SetInt("WIN", WIN);
  engine::Prefs::SetInt("LOSE", LOSE);
  engine::Prefs::Save();
}

void LocalStats::OnEnable() {
  const std::pair<engine::Text*, int> shown[] = {
      {sixText, SIX}, {eatHappyText, EAT}, {eatSadText, EATEN}, {winText, WIN}, {loseText, LOSE}};
  for (const auto& [text, value] : shown) {
    if (text) text->text = std::to_string(value);
  }
}

}  // namespace brisquel
