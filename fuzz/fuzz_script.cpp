// The script reader: any text as a script, run headless on a fresh data folder. A script either
// runs, or stops at a bad line with FILE:LINE: and exit code 2, or at a failed expect with 1;
// nothing else escapes. Lines that would run the clock for long are cut off so that one input
// stays quick: the script ends before the first of them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/ScriptRunner.h"
#include "engine/Random.h"

namespace {

using brisquel::ScriptRunner;

constexpr std::size_t kMaxLines = 48;
constexpr int kMaxLaunches = 3;

bool SmallNumber(const std::vector<std::string>& words, std::size_t at, double most) {
  if (words.size() <= at) return false;
  try {
    std::size_t used = 0;
    double v = std::stod(words[at], &used);
    return used == words[at].size() && v <= most;
  } catch (const std::exception&) {
    return true;  // Refused by the runner itself, at once.
  }
}

// The script up to its first line that would take long.
std::string QuickPart(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  int launches = 0;
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line) && lines < kMaxLines; ++lines) {
    std::vector<std::string> words;
    try {
      words = ScriptRunner::Tokenize(line);
    } catch (const brisquel::ScriptError&) {
    }
    if (!words.empty()) {
      const std::string& c = words[0];
      if ((c == "start" || c == "restart") && ++launches > kMaxLaunches) break;
      if (c == "advance" && !SmallNumber(words, 1, 3)) break;
      if (c == "frames" && !SmallNumber(words, 1, 240)) break;
      if (c == "settle" && !SmallNumber(words, 1, 3)) break;
    }
    kept += line + '\n';
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::ScratchDir scratch("script");
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The reader's own pieces, on every line as it stands.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    try {
      auto words = ScriptRunner::Tokenize(line);
      (void)ScriptRunner::FreeText(line, words.size() / 2);
      if (words.size() >= 3) {
        nlohmann::json found = ScriptRunner::ParseValue(words[2]);
        (void)ScriptRunner::Lookup(nlohmann::json{{"seats", {{{"pins", {1, 2}}}}}}, words[0]);
        (void)ScriptRunner::Compare(found, words[1], found);
      }
    } catch (const brisquel::ScriptError&) {
    }
  }

  engine::Random::ClearForced();
  brisquel::App::Options options{scratch.Fresh(), 1, "en_US"};
  std::ostringstream out, err;
  int code = 0;
  {
    ScriptRunner runner(options, out, err);
    code = runner.RunText(QuickPart(text), "fuzz.scn");
  }
  engine::Random::ClearForced();
  if (code < 0 || code > 2) fuzzsupport::Fail("exit code " + std::to_string(code));
  // Notes of taps that did nothing may come first, and a failed expect-printed adds lines.
  const std::string said = err.str();
  if (code != 0 && said.rfind("fuzz.scn:", 0) != 0 &&
      said.find("\nfuzz.scn:") == std::string::npos) {
    fuzzsupport::Fail("a stop without FILE:LINE: " + said);
  }
  return 0;
}
