/*
 * Finds the objects to tap and tells whether the match is waiting. The lookups prefer
 * PlayersManager's static tables and fall back to the scene's object names when a slot is empty;
 * MatchSettled asks pins, seats and then the set-up, and the first one still busy answers false.
 */
#include "scene/ScriptHooks.h"

#include "app/GameManager.h"
#include "engine/Time.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"

namespace brisquel {

engine::GameObject* DieObject(engine::Scene& scene, int seat) {
  if (seat < 1 || seat > 4) return nullptr;
  if (Player* p = PlayersManager::allPlayers[static_cast<std::size_t>(seat - 1)]) {
    return p->DiceObject();
  }
  std::string n = std::to_string(seat);
  return scene.Find("player" + n + "/player" + n + "Dice/dice");
}

engine::GameObject* PinObject(engine::Scene& scene, int seat, int pin) {
  if (seat < 1 || seat > 4 || pin < 1 || pin > 4) return nullptr;
  // Pins lie seat by seat, four in a row: seat 3, pin 2 is slot 4 * 2 + 2 - 1 = 9.
  if (Pin* p = PlayersManager::allPins[static_cast<std::size_t>(4 * (seat - 1) + pin - 1)]) {
    return p->pin;
  }
  return scene.Find("pin" + std::to_string(seat) + "_" + std::to_string(pin));
}

bool MatchSettled(const engine::Scene& scene) {
  // A frozen board (the leave question, the shop opened from a match) waits for a person.
  if (engine::Time::timeScale == 0.0f) return true;
  for (const Pin* p : PlayersManager::allPins) {
    if (p && (p->Travelling() || p->DecisionPending())) return false;
  }
  for (const Player* p : PlayersManager::allPlayers) {
    if (p && scene.steps().PendingCount(p) > 0) return false;
  }
  GameManager* game = GameManager::instance;
  PlayersManager* players = game ? game->gameObject().GetComponent<PlayersManager>() : nullptr;
  // Without a manager there is no set-up to wait for, so that counts as settled.
  return !players || scene.steps().PendingCount(players) == 0;
}

}  // namespace brisquel
