#include "rules/LocalStats.h"

#include "engine/Prefs.h"

namespace brisquel {

void LocalStats::SaveLocalStats() {
  engine::Prefs::SetInt("SIX", SIX);
  engine::Prefs::SetInt("EAT", EAT);
  engine::Prefs::SetInt("EATEN", EATEN);
  engine::Prefs::SetInt("WIN", WIN);
  engine::Prefs::SetInt("LOSE", LOSE);
  engine::Prefs::Save();
}

}  // namespace brisquel
