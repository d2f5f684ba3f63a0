#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devtools/DevtoolsSettings.h"
#include "devtools/ScreenSide.h"
#include "engine/ui/TapWatcher.h"
#include "engine/ui/UiEvent.h"

namespace brisquel {

class CodePrompt;

/// The secret way in to the developer codes. It hears every tap on the screen (those on controls
/// too), maps it to a region of its canvas and follows the unlock sequence; a tap on the wrong
/// region (or one more than its step asks for), or one that comes more than `tapTimeout` unscaled
/// seconds after the previous, starts the sequence again. When the sequence is complete it opens
/// the code prompt and reports the code typed there: accepted when it is one of the accepted codes,
/// otherwise a failure with an error text. With no sequence, no accepted code or no prompt it does
/// nothing at all.
class TapDetector : public engine::TapWatcher {
 public:
  static constexpr const char* kWrongCode = "Wrong code";
  static constexpr const char* kNoCode = "No code entered";
  static constexpr const char* kCancelled = "Cancelled";

  std::vector<TapControl> unlockSequence;
  double tapTimeout = DevtoolsSettings::kDefaultTapTimeout;
  CodePrompt* prompt = nullptr;

  /// With the accepted code.
  engine::UiEvent<const std::string&> onCodeAccepted;
  /// With the error text.
  engine::UiEvent<const std::string&> onCodeFailed;

  void SetAcceptedCodes(std::vector<std::string> codes) { acceptedCodes = std::move(codes); }
  const std::vector<std::string>& AcceptedCodes() const { return acceptedCodes; }
  bool IsInert() const;

  void OnScreenTap(engine::Vec2 canvasPoint, const engine::TapResult& tap) override;
  void OnDisable() override;

  /// The prompt's OK: reports the code (compared ordinally) and closes the prompt.
  void SubmitCode(const std::string& code);
  /// The prompt's Cancel: reports a failure and closes the prompt.
  void CancelCode();
  /// Forgets the taps of the sequence so far.
  void ResetSequence();

 private:
  engine::Vec2 AreaSize() const;
  bool Follow(ScreenSide side);

  std::vector<std::string> acceptedCodes;
  std::size_t step = 0;
  int tapsInStep = 0;
  double lastTap = 0.0;
  ScreenSide lastSide = ScreenSide::None;
  bool runTooLong = false;
};

}  // namespace brisquel
