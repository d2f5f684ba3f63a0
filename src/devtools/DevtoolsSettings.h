#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/ScreenSide.h"

namespace engine {
class Config;
}

namespace brisquel {

/// The developer aids' part of the configuration file: the unlock sequence, the time allowed
/// between its taps, and the codes with the names of the actions each runs. Nothing is compiled
/// in; with no sequence or no code the aids stay inert. Problems cost one error line each that
/// never shows a code.
struct DevtoolsSettings {
  struct Code {
    std::string password;
    /// Names from kActionNames, run in this order.
    std::vector<std::string> actions;
  };

  /// The actions a code can run.
  static constexpr std::array<const char*, 4> kActionNames = {"adsDebugger", "grantAllDesigns",
                                                              "addCoins", "frameTimeOverlay"};
  static constexpr double kDefaultTapTimeout = 1.5;

  std::vector<TapControl> sequence;
  /// Unscaled seconds allowed from one tap of the sequence to the next.
  double tapTimeout = kDefaultTapTimeout;
  std::vector<Code> codes;

  /// From devtools.sequence, devtools.codes and devtools.tapTimeoutSeconds.
  static DevtoolsSettings FromConfig(const engine::Config& config);

  /// "TopLeft:2, BottomRight:3": sides as ScreenSide names them (not None), counts 1 to
  /// kMaxTapCount. Empty text is an empty sequence; a bad one is nothing, with `problem` set.
  static std::optional<std::vector<TapControl>> ParseSequence(std::string_view text,
                                                              std::string& problem);
  static constexpr int kMaxTapCount = 20;

  /// "CODE=action,action; CODE=action": entries split by ';', the code before the first '=',
  /// actions split by ','; blanks around each piece are dropped. An entry with no code, no action
  /// or an unknown action is left out whole and described in `problems`, by its position.
  static std::vector<Code> ParseCodes(std::string_view text, std::vector<std::string>& problems);
};

}  // namespace brisquel
