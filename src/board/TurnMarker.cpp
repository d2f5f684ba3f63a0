#include "board/TurnMarker.h"

#include "board/effects/BoardClips.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"

namespace brisquel {

void TurnMarker::OnEnable() {
  MatchEvents::onSwitchPlayer += Bind<&TurnMarker::TriggerSwitchPlayer>(this);
  MatchEvents::onGameStart += Bind<&TurnMarker::TriggerGameStart>(this);
  MatchEvents::onGameEnd += Bind<&TurnMarker::TriggerGameEnd>(this);
  MatchEvents::onGameLeaved += Bind<&TurnMarker::TriggerGameLeaved>(this);
  Refresh();
}

void TurnMarker::OnDisable() {
  MatchEvents::onSwitchPlayer -= Bind<&TurnMarker::TriggerSwitchPlayer>(this);
  MatchEvents::onGameStart -= Bind<&TurnMarker::TriggerGameStart>(this);
  MatchEvents::onGameEnd -= Bind<&TurnMarker::TriggerGameEnd>(this);
  MatchEvents::onGameLeaved -= Bind<&TurnMarker::TriggerGameLeaved>(this);
  Show(0);
}

void TurnMarker::Refresh() {
  // A marker switched off shows no ring, whoever taps a die.
  if (!enabled()) return;
  int seat = 0;
  // Before the first throw every die may begin, so no seat has the turn yet.
  if (running && Player::firstPlayerSet) {
    int id = PlayersManager::ACTIVE_PLAYER;
    Player* p =
        id >= 1 && id <= 4 ? PlayersManager::allPlayers[static_cast<std::size_t>(id - 1)] : nullptr;
    if (p && !p->PLAYER_FINISHED && p->gameObject().activeInHierarchy()) seat = id;
  }
  Show(seat);
}

void TurnMarker::Show(int seat) {
  engine::GameObject* ring =
      seat >= 1 && seat <= 4 ? rings[static_cast<std::size_t>(seat - 1)] : nullptr;
  if (seat == shown && (!ring || ring->activeSelf())) return;
  for (engine::GameObject* r : rings) {
    if (r && r != ring) r->SetActive(false);
  }
  shown = ring ? seat : 0;
  if (!ring) return;
  ring->SetActive(true);
  RingParts& part = parts[static_cast<std::size_t>(seat - 1)];
  if (part.ring != ring) {
    part.ring = ring;
    part.canvas = engine::Canvas::RootOf(*ring);
    part.animator = ring->GetComponent<engine::Animator>();
  }
  // A pulse nobody can see (the match simulator draws nothing) would only cost frames.
  if (!part.canvas || !part.canvas->enabled()) return;
  if (part.animator) part.animator->Play(kTurnMarkerPulseState);
}

// PlayersManager hears the event first (it is subscribed for the whole run) and has moved the
// turn on, past finished seats, or ended the match, by the time this runs.
void TurnMarker::TriggerSwitchPlayer(int) {
  Refresh();
}

void TurnMarker::TriggerGameStart() {
  running = true;
  Refresh();
}

void TurnMarker::TriggerGameEnd() {
  running = false;
  Refresh();
}

void TurnMarker::TriggerGameLeaved() {
  running = false;
  Refresh();
}

}  // namespace brisquel
