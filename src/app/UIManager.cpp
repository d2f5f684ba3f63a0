#include "app/UIManager.h"

namespace brisquel {

void UIManager::UpdateUIValues(int coins) {
  coinsShown = coins;
}

void UIManager::ShowPanelGame(bool show) {
  if (panelGame) panelGame->SetActive(show);
  if (inGameBackButton) inGameBackButton->SetActive(true);
}

}  // namespace brisquel
