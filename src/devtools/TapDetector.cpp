#include "devtools/TapDetector.h"

#include <algorithm>

#include "devtools/CodePrompt.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"

namespace brisquel {

bool TapDetector::IsInert() const {
  if (!prompt || unlockSequence.empty() || acceptedCodes.empty()) return true;
  return std::any_of(unlockSequence.begin(), unlockSequence.end(), [](const TapControl& c) {
    return c.side == ScreenSide::None || c.tapCount < 1;
  });
}

engine::Vec2 TapDetector::AreaSize() const {
  if (auto* canvas = engine::Canvas::RootOf(gameObject())) return canvas->size();
  return {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}

bool TapDetector::Follow(ScreenSide side) {
  const TapControl& expected = unlockSequence[step];
  if (side != expected.side) return false;
  if (++tapsInStep == expected.tapCount) {
    ++step;
    tapsInStep = 0;
  }
  return true;
}

void TapDetector::OnScreenTap(engine::Vec2 canvasPoint, const engine::TapResult& tap) {
  if (IsInert()) return;
  // Typing a code, and the tap that closes the prompt, are not part of a sequence.
  if (prompt->IsOpen() || (tap.hit && prompt->Holds(*tap.hit))) return;
  double now = engine::Time::unscaledTime;
  if (lastSide != ScreenSide::None && now - lastTap > tapTimeout) ResetSequence();
  lastTap = now;
  ScreenSide side = ScreenSideAt(canvasPoint, AreaSize());
  bool sameRun = side == lastSide;
  lastSide = side;
  // A run of taps longer than its step asks for stays wrong until another region is tapped.
  if (runTooLong && sameRun) return;
  runTooLong = false;
  if (!Follow(side)) {
    ResetSequence();
    lastSide = side;
    // A wrong tap in a new region may itself be the first of a new attempt.
    if (sameRun) {
      runTooLong = true;
    } else {
      Follow(side);
    }
  }
  if (step < unlockSequence.size()) return;
  ResetSequence();
  prompt->Open();
}

void TapDetector::OnDisable() {
  ResetSequence();
  if (prompt) prompt->Close();
}

void TapDetector::SubmitCode(const std::string& code) {
  if (prompt) prompt->Close();
  if (std::find(acceptedCodes.begin(), acceptedCodes.end(), code) != acceptedCodes.end()) {
    onCodeAccepted.Invoke(code);
  } else {
    onCodeFailed.Invoke(code.empty() ? kNoCode : kWrongCode);
  }
}

void TapDetector::CancelCode() {
  if (prompt) prompt->Close();
  onCodeFailed.Invoke(kCancelled);
}

void TapDetector::ResetSequence() {
  step = 0;
  tapsInStep = 0;
  lastSide = ScreenSide::None;
  runTooLong = false;
}

}  // namespace brisquel
