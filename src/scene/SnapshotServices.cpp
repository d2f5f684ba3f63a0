/*
 * Adds the leaderboard, clipboard, share and rating keys to the snapshot. The first three come
 * mainly from components on the scene object "GameServices", the rating keys from the game
 * manager's object and the stored settings. Each lookup may fail, and the pointers derived from it
 * then stay null and lead to default values.
 */
#include "app/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scene/LeaderboardPanel.h"
#include "services/Clipboard.h"
#include "services/GameServicesManager.h"
#include "services/LocalLeaderboard.h"
#include "services/RatePrompt.h"
#include "services/ShareAndRate.h"
#include "settings/Settings.h"

namespace brisquel {

void ServicesSnapshot(const engine::Scene& scene, nlohmann::json& j) {
  // Found by name, so renaming the object would leave the sign-in and share keys at their defaults
  // without an error.
  engine::GameObject* object = scene.Find("GameServices");
  const GameServicesManager* services =
      object ? object->GetComponent<GameServicesManager>() : nullptr;
  const ShareAndRate* share = object ? object->GetComponent<ShareAndRate>() : nullptr;
  const LocalLeaderboard* board = services ? services->Provider() : nullptr;
  const engine::GameObject* panel = scene.Find("panelLeaderboard");
  j["leaderboard"] = {{"signedIn", services && services->IsSignedIn()},
                      {"score", LocalLeaderboard::Best()},
                      {"posted", services ? services->lastPosted : -1},
                      {"shown", panel && panel->activeInHierarchy()},
                      {"signIns", board ? board->SignIns() : 0},
                      {"serverScores", board ? board->ServerScores().size() : 0}};
  j["clipboard"] = share && share->clipboard ? share->clipboard->GetText() : "";
  const ShareSheet* sheet = share ? share->Sheet() : nullptr;
  j["share"] = {{"shares", sheet ? sheet->Shares() : 0},
                {"notice", share && share->notice && share->notice->activeInHierarchy()}};
  GameManager* game = GameManager::instance;
  const RatePrompt* prompt = game ? game->gameObject().GetComponent<RatePrompt>() : nullptr;
  // The counter lives in the game manager, while launches and done are read from settings and are
  // available without it.
  j["rate"] = {{"counter", game ? game->rateCounter : 0},
               {"launches", settings::kRateLaunches.Get()},
               {"done", settings::kRateDone.Get() != 0},
               {"asked", prompt && prompt->AskedThisLaunch()}};
}

}  // namespace brisquel
