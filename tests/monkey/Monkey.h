#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brisquel {
class App;
}

namespace brisquel::monkey {

/// One thing a person does to the game. Taps are canvas points, so that a list of actions replays
/// the same whatever was shown when it was made.
struct Action {
  enum class Kind { Tap, Back, Wait, Pause, Restart };
  Kind kind = Kind::Wait;
  float x = 0.0f;
  float y = 0.0f;
  /// Wait: frames to run.
  int frames = 0;
  /// Pause: seconds in the background.
  double seconds = 0.0;
  /// What a tap aimed at ("" for a tap anywhere), for the reader of a script.
  std::string aim;
};

/// An invariant that did not hold.
struct Failure {
  /// Which invariant: the same name is what a shrunk list must still break.
  std::string invariant;
  std::string detail;
  /// The action during which it broke (0-based) and the frame count then.
  std::size_t action = 0;
  long frame = 0;
};

struct Outcome {
  std::size_t actions = 0;
  long frames = 0;
  /// Every panel that was shown at some frame (screens and dialogs), to tell how far it got.
  std::set<std::string> panelsSeen;
  std::optional<Failure> failure;
};

/// A check of its own that a caller adds to the built-in ones: a problem, or "".
using ExtraCheck = std::function<std::string(App&)>;

/// Random taps (on the controls shown, and anywhere), back keys, waits, trips to the background
/// and kills over every panel, headless on the virtual clock. After every frame: exactly one base
/// screen (the shop may lie over the board), time stood still only under the leave question or
/// the shop opened from a match, every pin at rest on a field of its seat's path or in its yard,
/// coins never below 0; after every kill the store opens as it was left, coins and all.
class Monkey {
 public:
  /// `gameSeed` seeds the game's random source (the script's --seed); `dataDir` must be a fresh
  /// private folder.
  Monkey(std::uint64_t gameSeed, std::filesystem::path dataDir, ExtraCheck extra = {});
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  /// Makes and runs up to `count` actions from `actionSeed`; stops at the first broken invariant.
  /// `done` holds the actions run, the breaking one last. `mirror`, when given, sees each action
  /// before it runs here (to do the same to a game elsewhere); false from it stops the run.
  Outcome Explore(std::uint64_t actionSeed, std::size_t count, std::vector<Action>& done,
                  const std::function<bool(const Action&)>& mirror = {});
  /// Runs a fixed list on a fresh launch; stops at the first broken invariant.
  Outcome Replay(const std::vector<Action>& actions);

  /// The script that runs `actions` (`brisquel script FILE --seed gameSeed`).
  static std::string Script(std::uint64_t gameSeed, const std::vector<Action>& actions);

 private:
  class Run;
  std::uint64_t gameSeed;
  std::filesystem::path dataDir;
  ExtraCheck extra;
};

/// The shortest list found that still breaks `invariant`: the actions after the failure dropped,
/// then ever smaller pieces removed while the failure stays. `replay` runs a list on a fresh data
/// folder; at most `maxReplays` runs.
std::vector<Action> Shrink(
    std::vector<Action> actions, const std::string& invariant,
    const std::function<std::optional<Failure>(const std::vector<Action>&)>& replay,
    int maxReplays = 400);

}  // namespace brisquel::monkey
