#include "services/RatePrompt.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "services/CentralObject.h"
#include "settings/Settings.h"

namespace brisquel {

void RatePrompt::Start() {
  if (!gManager) gManager = CentralObject::Instance();
  launches = settings::kRateLaunches.Get();
  // Counting stops where it has done its work; it never wraps.
  if (launches < kLaunchesBeforeAsking) {
    settings::kRateLaunches.Set(++launches);
    engine::Prefs::Save();
  }
}

bool RatePrompt::ConditionsMet() const {
  if (asked || !gManager || settings::kRateDone.Get() != 0) return false;
  return gManager->rateCounter >= kWinsBeforeAsking && launches >= kLaunchesBeforeAsking;
}

void RatePrompt::ShowIfConditionsMet() {
  if (!gManager) return;
  // The prompt keeps its counter itself, so that wins of earlier launches count.
  if (settings::kRateCounter.Get() != gManager->rateCounter) {
    settings::kRateCounter.Set(gManager->rateCounter);
    engine::Prefs::Save();
  }
  if (!ConditionsMet()) return;
  asked = true;
  if (panel) panel->SetActive(true);
}

RatePrompt* RatePrompt::Current() {
  CentralObject* game = CentralObject::Instance();
  return game ? game->gameObject().GetComponent<RatePrompt>() : nullptr;
}

void RatePrompt::Ask() {
  // Panels also close when the app ends; that is no moment to ask.
  RatePrompt* prompt = Current();
  if (prompt && prompt->isActiveAndEnabled()) prompt->ShowIfConditionsMet();
}

void RatePrompt::Finish() {
  asked = true;
  settings::kRateDone.Set(1);
  engine::Prefs::Save();
}

void RatePrompt::Rated() {
  if (RatePrompt* prompt = Current()) prompt->Finish();
}

void RatePrompt::Declined() {
  RatePrompt* prompt = Current();
  if (!prompt) return;
  prompt->Finish();
  if (prompt->panel) prompt->panel->SetActive(false);
}

}  // namespace brisquel
