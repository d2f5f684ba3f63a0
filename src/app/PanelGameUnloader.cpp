/*
 * Brings the game panel's pictures and colours up to date whenever it is enabled, skipping any
 * part whose pointer is not set, and then calls the rating prompt.
 */
#include "app/PanelGameUnloader.h"

#include "app/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "services/RatePrompt.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

void PanelGameUnloader::OnEnable() {
  if (soundGame) {
    soundGame->sprite = engine::Resources::LoadSprite(
        GameManager::soundOn != 0 ? "Sprites/soundOff" : "Sprites/soundOn");
    soundGame->SetAllDirty();
  }
  if (rotateTable) rotateTable->SetActive(true);
  if (equManager) {
    equManager->SetClubTexture(EquipmentManager::activeClub);
    equManager->SetPinTexture(EquipmentManager::activePin);
  }
  if (panelBackground) {
    // The colour is copied, so a later change to the background reaches the strips when this runs
    // again.
    if (backGroundUp) backGroundUp->color = panelBackground->color;
    if (backGroundDown) backGroundDown->color = panelBackground->color;
  }
  RatePrompt::Ask();
}

}  // namespace brisquel
