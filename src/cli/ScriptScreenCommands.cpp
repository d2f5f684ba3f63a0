/*
 * Adds the script commands that set the safe area and the size of the headless screen. Both only
 * store into the app's options, so they throw once the app is running. Each checks its new value
 * against what the options hold for the other, so the two may come in either order and the later
 * one judges the pair.
 */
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
  // A number too large for int, such as 99999999999, is still read to its last digit, so it passes
  // this test and gets the range message below. A word such as 12px stops early and fails here,
  // and the sign test refuses even -0.
  if (word.empty() || word[0] == '-' || error == std::errc::invalid_argument || stop != end) {
    throw ScriptError("not a whole number of pixels from 0 for safe-area: " + word);
  }
  if (error != std::errc{}) throw ScriptError("out of range for safe-area: " + word);
  return v;
}

int ParseScreenSide(const std::string& word, int lo, int hi) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, v);
  if (word.empty() || word[0] == '-' || error != std::errc{} || stop != end || v < lo || v > hi) {
    throw ScriptError("not a whole number of pixels from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + " for screen: " + word);
  }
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
                             const auto& o = app.GetOptions();
                             // A stored side of 0 or less means no size was given, so the insets
                             // are measured against the engine's current screen side instead.
                             std::string bad = InsetsProblem(
                                 insets, o.screenWidth > 0 ? o.screenWidth : engine::Screen::width,
                                 o.screenHeight > 0 ? o.screenHeight : engine::Screen::height);
                             if (!bad.empty()) throw ScriptError("safe-area: " + bad);
                             app.GetOptions().safeArea = insets;
                           },
                           4, 4, "safe-area LEFT TOP RIGHT BOTTOM"};
  // The layout a window of this size shows, so that a window test can find its controls.
  commands["screen"] = {[this](auto& a, auto&) {
                          if (app.Running()) throw ScriptError("screen must come before start");
                          auto& options = app.GetOptions();
                          int w = ParseScreenSide(a[0], 120, 8192);
                          int h = ParseScreenSide(a[1], 200, 8192);
                          // Tested before either side is stored, so a refused size leaves the
                          // options as they were.
                          if (!InsetsProblem(options.safeArea, w, h).empty()) {
                            throw ScriptError("screen: the safe area given leaves too little of " +
                                              a[0] + "x" + a[1]);
                          }
                          options.screenWidth = w;
                          options.screenHeight = h;
                        },
                        2, 2, "screen WIDTH HEIGHT"};
}

}  // namespace brisquel
