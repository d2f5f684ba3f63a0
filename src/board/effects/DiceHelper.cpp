/*
 * Toggles the dice panel from a button; without a panel nothing happens.
 */
#include "board/effects/DiceHelper.h"

#include "engine/GameObject.h"

namespace brisquel {

void DiceHelper::ButtonClicked() {
  if (dicePanel) dicePanel->SetActive(!dicePanel->activeSelf());
}

void DiceHelper::DiceClicked(int /*dice*/) {}

}  // namespace brisquel
