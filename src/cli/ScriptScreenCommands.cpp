#include <charconv>
#include <string>

#include "cli/ScriptRunner.h"
#include "engine/Application.h"

namespace brisquel {

namespace {

int ParseInset(const std::string& word) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, v);
  if (word.empty() || word[0] == '-' || error == std::errc::invalid_argument || stop != end) {
    throw ScriptError("not a whole number of pixels from 0 for safe-area: " + word);
  }
  if (error != std::errc{}) throw ScriptError("out of range for safe-area: " + word);
  return v;
}

}  // namespace

void ScriptRunner::RegisterScreenCommands() {
  commands["safe-area"] = {[this](auto& a, auto&) {
                             if (app.Running()) {
                               throw ScriptError("safe-area must come before start");
                             }
                             engine::Insets insets{ParseInset(a[0]), ParseInset(a[1]),
                                                   ParseInset(a[2]), ParseInset(a[3])};
                             std::string bad = InsetsProblem(insets, engine::Screen::width,
                                                             engine::Screen::height);
                             if (!bad.empty()) throw ScriptError("safe-area: " + bad);
                             app.GetOptions().safeArea = insets;
                           },
                           4, 4, "safe-area LEFT TOP RIGHT BOTTOM"};
}

}  // namespace brisquel
