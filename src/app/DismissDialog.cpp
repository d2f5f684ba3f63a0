#include "app/DismissDialog.h"

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "services/AdsManager.h"

namespace brisquel {

namespace {
bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}
}  // namespace

void DismissDialog::Start() {
  if (!gManager) gManager = GameManager::instance;
}

void DismissDialog::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Dismiss();
}

void DismissDialog::Dismiss() {
  UIManager* ui = gManager ? gManager->uiManager : nullptr;
  if (!ui) return;
  // A rewarded video covers every panel while it plays: the key is not theirs.
  if (AdsManager* ads = gManager->GetAdsManager(); ads && ads->Showing()) return;
  const std::string& tag = gameObject().tag;
  if (tag == "PanelFlags") {
    ui->BackFromPanelFlags();
  } else if (tag == "PanelPlayers") {
    ui->BackFromPlayers();
  } else if (tag == "PanelInfo") {
    ui->BackFromInfo();
  } else if (tag == "PanelAvatars") {
    ui->BackFromAvatars();
  } else if (tag == "PanelEquipment") {
    ui->BackFromEquipment();
  } else if (tag == "PanelLocalStats") {
    ui->BackFromLocalStats();
  } else if (tag == "PanelGame") {
    // The rate prompt may come up over a match; it is answered by its own buttons.
    if (!Shown(ui->panelLocalStats) && !Shown(ui->panelEquipment) &&
        !Shown(gManager->panelRateStart)) {
      ui->LeaveGame();
    }
  } else if (tag == "PanelMain") {
    if (!Shown(panelPushMessage) && !Shown(gManager->panelRateStart)) ui->Quit();
  } else if (tag == "PanelQuit") {
    ui->QuitCanceled();
  } else if (tag == "PanelLeave") {
    ui->CancelLeaveGame();
  } else if (tag == "PanelOptions") {
    ui->BackFromOptions();
  }
}

}  // namespace brisquel
