#include "scene/Snapshot.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "engine/Time.h"
#include "localization/Localization.h"
#include "rules/LocalStats.h"

namespace brisquel {

nlohmann::json Snapshot(const engine::Scene&) {
  nlohmann::json j;
  j["t"] = engine::Time::unscaledTime;
  j["timeScale"] = engine::Time::timeScale;
  j["soundOn"] = GameManager::soundOn;
  j["coins"] = GameManager::coins;
  j["gameMode"] = GameManager::GAME_MODE;
  GameManager* gm = GameManager::instance;
  j["firstRun"] = gm ? gm->firstRun : 0;
  engine::AudioSource* music = gm && gm->audioManager ? gm->audioManager->backgroundMusic : nullptr;
  j["musicPlaying"] = music ? music->isPlaying() : false;
  j["musicActive"] = music ? music->gameObject().activeInHierarchy() : false;
  j["musicTime"] = music ? music->time() : 0.0f;
  j["musicVolume"] = AudioManager::MUSIC_VOLUME;
  j["sfxVolume"] = AudioManager::SFX_VOLUME;
  j["language"] = Localization::selectedLanguage;
  j["gamePaused"] = GameManager::gamePaused;
  j["stats"] = {{"SIX", LocalStats::SIX},
                {"EAT", LocalStats::EAT},
                {"EATEN", LocalStats::EATEN},
                {"WIN", LocalStats::WIN},
                {"LOSE", LocalStats::LOSE}};
  return j;
}

}  // namespace brisquel
