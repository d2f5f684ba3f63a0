/*
 * Ties the overlay to this component's enabling; on disabling it rewrites the coin texts from
 * GameManager::coins, then calls the rating prompt.
 */
#include "app/WinnerHelper.h"

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "services/RatePrompt.h"

namespace brisquel {

void WinnerHelper::OnEnable() {
  if (panelOverlay) panelOverlay->SetActive(true);
}

void WinnerHelper::OnDisable() {
  if (panelOverlay) panelOverlay->SetActive(false);
  if (uiManager) uiManager->UpdateUIValues(GameManager::coins);
  RatePrompt::Ask();
}

}  // namespace brisquel
