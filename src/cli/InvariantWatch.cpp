/*
 * Tests a running scene against four rules in a fixed order (screens, clock, coins, pins) and
 * names the first one that does not hold. CheckInvariants is stateless: it returns at the first
 * mismatch, so a report says nothing about the rules after it. InvariantWatch::Check adds the
 * state, a latch that lets one failure print a single line and then answers true without looking
 * at the scene again.
 */
#include "cli/InvariantWatch.h"

#include <iostream>

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "rules/BoardLayout.h"
#include "rules/Pin.h"
#include "rules/PlayersManager.h"

namespace brisquel {

namespace {

// A null counts as hidden, so a panel the scene lacks adds nothing to the count.
bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

}  // namespace

BrokenInvariant CheckInvariants(engine::Scene& scene) {
  UIManager* ui = GameManager::instance ? GameManager::instance->uiManager : nullptr;
  if (!ui) return {"screens", "no UIManager"};
  // The leaderboard is a screen of its own that the interface manager does not hold.
  const engine::GameObject* screens[] = {
      ui->panelMain,       ui->panelPlayers,
      ui->panelGame,       ui->panelOptions,
      ui->panelInfo,       ui->panelFlags,
      ui->panelEquipment,  ui->panelAvatars,
      ui->panelLocalStats, scene.Find("Canvas/panelLeaderboard")};
  std::string shown;
  int count = 0;
  for (const auto* s : screens) {
    if (Shown(s)) {
      ++count;
      shown += (shown.empty() ? "" : ", ") + s->name;
    }
  }
  const bool shopOverMatch = Shown(ui->panelGame) && Shown(ui->panelEquipment);
  if (count != 1 && !(count == 2 && shopOverMatch)) {
    return {"screens", std::to_string(count) + " base screens shown: " + shown};
  }
  if (engine::Time::timeScale == 0.0f && !Shown(ui->panelLeave) && !shopOverMatch) {
    return {"timeScale", "time stands still with " + shown + " shown"};
  }
  if (GameManager::coins < 0) return {"coins", "coins are " + std::to_string(GameManager::coins)};
  for (Pin* pin : PlayersManager::allPins) {
    // A travelling pin is between two fields and would fail the position tests below.
    if (!pin || !pin->pin || !pin->gameObject().activeInHierarchy() || pin->Travelling()) continue;
    const engine::Vec2 at = pin->pin->localPosition;
    // A pin in its yard is compared with its home position alone; its pinPos is not looked at.
    if (pin->pinAtYard) {
      if (!BoardLayout::SameField(at, pin->homePos)) {
        return {"pins", pin->gameObject().Path() + " is in its yard but stands elsewhere"};
      }
      continue;
    }
    // The range test comes first because GetPosition below is asked for this very index.
    if (pin->pinPos < 0 || pin->pinPos >= BoardLayout::kPathLength) {
      return {"pins",
              pin->gameObject().Path() + " at path position " + std::to_string(pin->pinPos)};
    }
    if (!BoardLayout::SameField(at, pin->GetPosition(pin->pinPos))) {
      return {"pins",
              pin->gameObject().Path() + " at rest off its field " + std::to_string(pin->pinPos)};
    }
  }
  return {};
}

bool InvariantWatch::Check(engine::Scene& scene) {
  // When switched off, failed is still false, so the answer is false.
  if (!on || failed) return failed;
  if (BrokenInvariant broken = CheckInvariants(scene); broken.Broken()) {
    failed = true;
    std::cerr << "brisquel: invariant broken: " << broken.invariant << ": " << broken.detail
              << std::endl;
  }
  return failed;
}

}  // namespace brisquel
