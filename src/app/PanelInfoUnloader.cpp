/*
 * Switches two illustration objects on and off together with the panel, skipping either if unset.
 */
#include "app/PanelInfoUnloader.h"

namespace brisquel {

void PanelInfoUnloader::OnEnable() {
  if (infoBall) infoBall->SetActive(true);
  if (infoPins) infoPins->SetActive(true);
}

void PanelInfoUnloader::OnDisable() {
  if (infoBall) infoBall->SetActive(false);
  if (infoPins) infoPins->SetActive(false);
}

}  // namespace brisquel
