/*
 * Changes the stored values and the running game's copies together, then saves, so that neither
 * lags behind the other.
 */
#include "devtools/DeveloperActions.h"

#include <string>

#include "app/GameManager.h"
#include "engine/Prefs.h"
#include "rules/SaturatingAdd.h"
#include "settings/Settings.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

void DeveloperActions::GrantAllDesigns(EquipmentManager* equipment) {
  for (int f = 0; f < static_cast<int>(EquipmentManager::kFamilies.size()); ++f) {
    const EquipmentManager::Family& family =
        EquipmentManager::kFamilies[static_cast<std::size_t>(f)];
    for (int d = 0; d < family.count; ++d) {
      family.ownedKeys->Set(d, 1);
    }
    // The stored flags are already set, so without a shop only its in-memory table is skipped.
    if (!equipment) continue;
    for (int& owned : equipment->Owned(f)) owned = 1;
  }
  engine::Prefs::Save();
}

void DeveloperActions::AddCoins(GameManager* game) {
  GameManager::coins = SaturatingAdd(GameManager::coins, kCoinsGift);
  settings::kCoins.Set(GameManager::coins);
  engine::Prefs::Save();
  // The balance is already saved; only its display needs a game with a UI manager.
  if (game && game->uiManager) game->UpdateUIValues(GameManager::coins);
}

}  // namespace brisquel
