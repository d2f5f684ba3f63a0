/*
 * Paints the two strips beside the safe area from component enable and disable hooks.
 * NotchColorChanger sets its colours at once, while DelayedColorChange waits in a coroutine for
 * the end of the frame. Both go through the same two static functions, and on disable both copy
 * the colour of the match background.
 */
#include "screen/NotchColorChanger.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "services/CentralObject.h"

namespace brisquel {

void NotchColorChanger::ApplyPanelColours(engine::Image* up, engine::Image* down) {
  if (up) up->color = kUpper;
  if (down) down->color = kLower;
}

void NotchColorChanger::HandBack(engine::Image* up, engine::Image* down) {
  CentralObject* game = CentralObject::Instance();
  const engine::Image* background = game ? game->MatchBackground() : nullptr;
  // With no match background to copy, the strips keep the colours they have.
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
  // OnDisable clears the flag, so a panel hidden during the wait does not paint over the colour
  // just handed back.
  if (!canForceColorChange) co_return;
  canForceColorChange = false;
  NotchColorChanger::ApplyPanelColours(backGroundUp, backGroundDown);
}

}  // namespace brisquel
