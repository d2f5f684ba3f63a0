#include "screen/NotchColorChanger.h"

#include "app/GameManager.h"
#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace brisquel {

void NotchColorChanger::ApplyPanelColours(engine::Image* up, engine::Image* down) {
  if (up) up->color = kUpper;
  if (down) down->color = kLower;
}

void NotchColorChanger::HandBack(engine::Image* up, engine::Image* down) {
  UIManager* ui = GameManager::instance ? GameManager::instance->uiManager : nullptr;
  if (!ui || !ui->panelGame || !ui->panelGame->activeInHierarchy()) return;
  auto* unloader = ui->panelGame->GetComponent<PanelGameUnloader>();
  engine::Image* background = unloader ? unloader->panelBackground : nullptr;
  if (!background) background = ui->panelGame->GetComponent<engine::Image>();
  if (!background) return;
  if (up) up->color = background->color;
  if (down) down->color = background->color;
}

void NotchColorChanger::OnEnable() {
  ApplyPanelColours(backGroundUp, backGroundDown);
}

void NotchColorChanger::OnDisable() {
  HandBack(backGroundUp, backGroundDown);
}

void DelayedColorChange::OnEnable() {
  canForceColorChange = true;
  StartStep(ApplyAtEndOfFrame());
}

void DelayedColorChange::OnDisable() {
  canForceColorChange = false;
  NotchColorChanger::HandBack(backGroundUp, backGroundDown);
}

engine::Step DelayedColorChange::ApplyAtEndOfFrame() {
  co_await engine::WaitEndOfFrame{};
  if (!canForceColorChange) co_return;
  canForceColorChange = false;
  NotchColorChanger::ApplyPanelColours(backGroundUp, backGroundDown);
}

}  // namespace brisquel
