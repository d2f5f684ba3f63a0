// The snapshot's keys of the match journal.
#include "app/GameManager.h"
#include "app/MatchJournal.h"
#include "engine/GameObject.h"
#include "scene/Snapshot.h"

namespace brisquel {

void ResumeSnapshot(const engine::Scene&, nlohmann::json& j) {
  GameManager* game = GameManager::instance;
  const MatchJournal* journal = game ? game->gameObject().GetComponent<MatchJournal>() : nullptr;
  j["resumeOffered"] = journal && journal->Offered();
}

}  // namespace brisquel
