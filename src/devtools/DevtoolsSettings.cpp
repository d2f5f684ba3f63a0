/*
 * Reads the developer codes' settings from the configuration, tolerating mistakes in them.
 * FromConfig hands the two texts to ParseSequence and ParseCodes, which cut them up with Split and
 * Trim, and logs what they report. The two differ in strictness: one bad step discards the whole
 * sequence, while a bad code entry drops only itself.
 */
#include "devtools/DevtoolsSettings.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/config/Config.h"

namespace brisquel {

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Yields one part more than there are separators, empty ones included: "a,,b" gives three parts
// and an empty text gives one. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    std::size_t at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

bool KnownAction(std::string_view name) {
  const auto& names = DevtoolsSettings::kActionNames;
  return std::any_of(names.begin(), names.end(), [name](const char* n) { return name == n; });
}

}  // namespace

std::optional<std::vector<TapControl>> DevtoolsSettings::ParseSequence(std::string_view text,
                                                                       std::string& problem) {
  std::vector<TapControl> sequence;
  // Needed because Split would return one empty step here, which would be reported as an error.
  if (Trim(text).empty()) return sequence;
  int position = 0;
  for (std::string_view step : Split(text, ',')) {
    ++position;
    std::string at = "step " + std::to_string(position) + ": ";
    step = Trim(step);
    std::size_t colon = step.find(':');
    if (colon == std::string_view::npos) {
      problem = at + "expected SIDE:COUNT";
      return std::nullopt;
    }
    std::string_view name = Trim(step.substr(0, colon));
    std::string_view count = Trim(step.substr(colon + 1));
    auto side = ScreenSideFromName(name);
    if (!side || *side == ScreenSide::None) {
      problem = at + "the side must be one of TopLeft ... BottomRight";
      return std::nullopt;
    }
    int taps = 0;
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), taps);
    // The end check refuses trailing characters, as in "2x", and the error check catches an empty
    // count or one too large for int.
    if (error != std::errc() || end != count.data() + count.size() || taps < 1 ||
        taps > kMaxTapCount) {
      problem = at + "the count must be 1 to " + std::to_string(kMaxTapCount);
      return std::nullopt;
    }
    sequence.push_back({*side, taps});
  }
  return sequence;
}

std::vector<DevtoolsSettings::Code> DevtoolsSettings::ParseCodes(
    std::string_view text, std::vector<std::string>& problems) {
  std::vector<Code> codes;
  int position = 0;
  for (std::string_view entry : Split(text, ';')) {
    // Blank entries are counted too, so in "A=addCoins;;B=x" the problem is reported for entry 3.
    ++position;
    entry = Trim(entry);
    // A trailing ';' or a blank entry is no entry.
    if (entry.empty()) continue;
    std::string at = "entry " + std::to_string(position) + ": ";
    std::size_t equals = entry.find('=');
    // A missing '=' becomes an empty code and is refused just below, so equals + 1 is computed
    // only when '=' was found.
    std::string_view password =
        Trim(equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals));
    if (password.empty()) {
      problems.push_back(at + "expected CODE=ACTION,...");
      continue;
    }
    Code code{std::string(password), {}};
    bool usable = true;
    int index = 0;
    // An entry such as "A=" still yields one empty action, which is not a known name, so the entry
    // is refused.
    for (std::string_view action : Split(entry.substr(equals + 1), ',')) {
      action = Trim(action);
      ++index;
      // The text is not repeated: an entry written the wrong way round would show its code.
      if (!KnownAction(action)) {
        problems.push_back(at + "action " + std::to_string(index) +
                           " is none of adsDebugger, grantAllDesigns, addCoins, frameTimeOverlay");
        usable = false;
        break;
      }
      code.actions.emplace_back(action);
    }
    if (usable) codes.push_back(std::move(code));
  }
  return codes;
}

DevtoolsSettings DevtoolsSettings::FromConfig(const engine::Config& config) {
  DevtoolsSettings settings;
  settings.tapTimeout = config.GetDouble("devtools.tapTimeoutSeconds");
  std::string problem;
  if (auto sequence = ParseSequence(config.GetString("devtools.sequence"), problem)) {
    settings.sequence = std::move(*sequence);
  } else {
    // The sequence stays empty, and the tap detector treats an empty one as inert.
    engine::Log::Error("devtools.sequence: " + problem + "; the developer codes are off");
  }
  std::vector<std::string> problems;
  settings.codes = ParseCodes(config.GetString("devtools.codes"), problems);
  for (const std::string& p : problems) engine::Log::Error("devtools.codes: " + p + ", left out");
  return settings;
}

}  // namespace brisquel
