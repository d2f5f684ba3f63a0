/*
 * Turns an accepted code into the developer actions listed for it. Use resolves the configured
 * action names to closures in cheatsData; the codes reach the detector from there if the component
 * is active, otherwise when OnEnable runs. An accepted code comes back through OnSeqSuccess, which
 * looks up its entry and runs the actions in order. The closures read the game, shop and overlay
 * pointers when they run, so these may be set after Use.
 */
#include "devtools/CheatCodeRouter.h"

#include "devtools/DeveloperActions.h"
#include "devtools/DevtoolsSettings.h"
#include "devtools/FrameTimeOverlay.h"
#include "devtools/TapDetector.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/AdsManager.h"

namespace brisquel {

void CheatCodeRouter::OnEnable() {
  if (!detector) detector = GetComponent<TapDetector>();
  if (!detector) return;
  HandCodesToDetector();
  acceptedId =
      detector->onCodeAccepted.AddListener([this](const std::string& code) { OnSeqSuccess(code); });
  failedId =
      detector->onCodeFailed.AddListener([this](const std::string& error) { OnSeqFailed(error); });
}

void CheatCodeRouter::OnDisable() {
  if (!detector) return;
  detector->onCodeAccepted.RemoveListener(acceptedId);
  detector->onCodeFailed.RemoveListener(failedId);
  acceptedId = failedId = 0;
}

void CheatCodeRouter::HandCodesToDetector() {
  std::vector<std::string> codes;
  codes.reserve(cheatsData.size());
  for (const CheatData& entry : cheatsData) codes.push_back(entry.password);
  detector->SetAcceptedCodes(std::move(codes));
}

const CheatCodeRouter::Actions* CheatCodeRouter::GetTargetMethod(const std::string& code) const {
  const Actions* found = nullptr;
  for (const CheatData& entry : cheatsData) {
    // The search goes on after a match, so when a code is listed twice the later entry's actions
    // win.
    if (entry.password == code) found = &entry.targetMethod;
  }
  return found;
}

void CheatCodeRouter::OnSeqSuccess(const std::string& code) {
  const Actions* actions = GetTargetMethod(code);
  if (!actions) return;
  // A copy: an action may change the codes while the list runs.
  Actions run = *actions;
  for (const auto& action : run) {
    // ActionNamed gives an empty function for an unknown name, and calling one would throw.
    if (action) action();
  }
}

void CheatCodeRouter::OnSeqFailed(const std::string&) {}

void CheatCodeRouter::ShowAdsDebugger() {
  AdsManager::ShowDebugger();
}

std::function<void()> CheatCodeRouter::ActionNamed(const std::string& name) {
  // The closures capture this, so they must not be run after the router is gone.
  if (name == "adsDebugger") return [this] { ShowAdsDebugger(); };
  if (name == "grantAllDesigns") return [this] { DeveloperActions::GrantAllDesigns(equManager); };
  if (name == "addCoins") return [this] { DeveloperActions::AddCoins(gManager); };
  if (name == "frameTimeOverlay") {
    return [this] {
      if (frameTimeOverlay) frameTimeOverlay->Toggle();
    };
  }
  return {};
}

void CheatCodeRouter::Use(const DevtoolsSettings& settings) {
  if (!detector) detector = GetComponent<TapDetector>();
  cheatsData.clear();
  for (const DevtoolsSettings::Code& code : settings.codes) {
    CheatData entry{code.password, {}};
    for (const std::string& name : code.actions) entry.targetMethod.push_back(ActionNamed(name));
    cheatsData.push_back(std::move(entry));
  }
  if (!detector) return;
  detector->unlockSequence = settings.sequence;
  detector->tapTimeout = settings.tapTimeout;
  // The detector's step indexes the sequence. Progress kept from a longer sequence, say step 2,
  // would point past the end of a new one with a single step.
  detector->ResetSequence();
  if (isActiveAndEnabled()) HandCodesToDetector();
}

}  // namespace brisquel
