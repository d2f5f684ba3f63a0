/*
 * Drives the game with actions drawn at random or taken from a list, checking the invariants after
 * each frame it steps. Each Explore or Replay call builds its own Run, which launches the app and
 * carries out the actions in order; the first failure comes back as an optional and ends the list.
 * Script turns a list into text for the script runner, while Shrink shortens a failing list by
 * replaying smaller candidates. Replays are comparable only if the game seed is the same and the
 * data folder starts out fresh.
 */
#include "monkey/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "app/GameManager.h"
#include "cli/App.h"
#include "cli/InvariantWatch.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"

namespace brisquel::monkey {

namespace {

namespace fs = std::filesystem;

bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

// A float printed so that reading it back gives the same float.
std::string Exact(double v) {
  char buffer[32];
  // Nine significant digits identify any 32-bit float; the quarter seconds of a pause need fewer.
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

// An inactive object cuts off its whole subtree, while a control that is not interactable is
// merely left out and its children are still visited.
void Collect(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* control = o.GetComponent<engine::Selectable>(); control && control->interactable) {
    out.push_back(&o);
  }
  for (auto& child : o.children()) Collect(*child, out);
}

std::optional<engine::Vec2> CentreOnCanvas(engine::GameObject& o) {
  engine::Canvas* canvas = engine::Canvas::RootOf(o);
  auto* rect = o.GetComponent<engine::RectTransform>();
  if (!canvas || !rect) return std::nullopt;
  // Layout runs first so that the rectangle read next is up to date.
  canvas->ApplyLayout();
  engine::Rect r = rect->LocalRect();
  return rect->LocalToCanvas({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

}  // namespace

// One launch of the game and the invariants, for one list of actions.
class Monkey::Run {
 public:
  Run(std::uint64_t seed, const fs::path& dir, const ExtraCheck& extra)
      : dataDir(dir), extra(extra), app(App::Options{dir, seed, "en_US"}) {
    app.Launch();
  }

  std::optional<Failure> Do(const Action& a) {
    switch (a.kind) {
      case Action::Kind::Tap: {
        engine::Vec2 point{a.x, a.y};
        // Input is queued rather than applied here; the single frame that follows gives the game
        // its turn before the invariants are checked.
        app.Host().input().Queue(
            [point](engine::Scene& scene) { engine::UiInput::Tap(scene, point); });
        return Frames(1);
      }
      case Action::Kind::Back:
        app.Host().input().Queue(
            [](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
        return Frames(1);
      case Action::Kind::Wait:
        return Frames(a.frames);
      case Action::Kind::Pause: {
        app.Pause(true);
        app.Advance(a.seconds);
        // Checked once while still paused and again after resuming. Time spent in the background
        // does not add to `frames`.
        if (auto f = Check()) return f;
        app.Pause(false);
        return Check();
      }
      case Action::Kind::Restart:
        return Restart();
    }
    return std::nullopt;
  }

  // The next action a person might take on what is shown now.
  Action Next(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> percent(0, 99);
    int roll = percent(rng);
    Action a;
    if (roll < 55) {
      std::vector<engine::GameObject*> controls;
      for (auto& root : app.GetScene().roots()) Collect(*root, controls);
      if (!controls.empty()) {
        // The distribution includes its upper bound, hence size - 1, which would wrap around on an
        // empty list without the test above.
        engine::GameObject* o =
            controls[std::uniform_int_distribution<std::size_t>(0, controls.size() - 1)(rng)];
        if (auto centre = CentreOnCanvas(*o)) {
          a.kind = Action::Kind::Tap;
          a.x = centre->x;
          a.y = centre->y;
          a.aim = o->Path();
          return a;
        }
      }
    }
    // A roll below 55 that found no usable control also lands here and becomes a tap anywhere,
    // since 55 is below 70.
    if (roll < 70) {
      a.kind = Action::Kind::Tap;
      a.x = std::uniform_real_distribution<float>(0.0f, 480.0f)(rng);
      a.y = std::uniform_real_distribution<float>(0.0f, 800.0f)(rng);
      // Whole units read better in a script and replay the same.
      a.x = std::round(a.x);
      a.y = std::round(a.y);
    } else if (roll < 82) {
      a.kind = Action::Kind::Back;
    } else if (roll < 95) {
      a.kind = Action::Kind::Wait;
      a.frames = std::uniform_int_distribution<int>(1, 180)(rng);
    } else if (roll < 98) {
      a.kind = Action::Kind::Pause;
      // Quarter seconds from 0.25 to 10, which binary floating point holds exactly, so the script
      // replays the same length.
      a.seconds = std::uniform_int_distribution<int>(1, 40)(rng) / 4.0;
    } else {
      a.kind = Action::Kind::Restart;
    }
    return a;
  }

  long frames = 0;
  std::set<std::string> panelsSeen;

 private:
  // Steps one frame at a time so that a failure is pinned to the frame that caused it; the
  // remaining frames are then skipped.
  std::optional<Failure> Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app.RunFrames(1);
      ++frames;
      if (auto f = Check()) return f;
    }
    return std::nullopt;
  }

  // Launches again on the same data folder without any orderly shutdown, then compares what the
  // store gives back with what was there before.
  std::optional<Failure> Restart() {
    const int coins = GameManager::coins;
    // Drops the lines logged so far, so that the loop below sees only those of the new launch.
    log.Take();
    app.Launch();
    ++frames;
    for (const auto& line : log.Take()) {
      if (line.level == engine::Log::Level::Error && line.text.rfind("Settings", 0) == 0) {
        return Failure{"store", "after a kill: " + line.text};
      }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
        return Failure{
            "store", "after a kill the store was moved aside: " + entry.path().filename().string()};
      }
    }
    // The cast gives null for another kind of store, and that counts as a failure just like a
    // database held in memory.
    if (auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(&app.Store());
        !sqlite || sqlite->InMemory()) {
      return Failure{"store", "after a kill the store runs in memory"};
    }
    if (GameManager::coins != coins) {
      return Failure{"store", "coins were " + std::to_string(coins) + " before a kill and " +
                                  std::to_string(GameManager::coins) + " after it"};
    }
    return Check();
  }

  // Notes the visible panels before testing anything, so a panel that appears in the failing frame
  // is still recorded. The caller's own check runs last, and only if the built-in invariants held.
  std::optional<Failure> Check() {
    for (const auto& child : app.GetScene().Find("Canvas")->children()) {
      if (child->activeSelf() && child->name.rfind("panel", 0) == 0) panelsSeen.insert(child->name);
    }
    // The winner board sits inside panelGame, so its own flag is not enough: its parents must be
    // active too.
    if (engine::GameObject* board = app.GetScene().Find("Canvas/panelGame/winner"); Shown(board)) {
      panelsSeen.insert("winner");
    }
    if (BrokenInvariant broken = CheckInvariants(app.GetScene()); broken.Broken()) {
      return Failure{broken.invariant, broken.detail};
    }
    if (extra) {
      if (std::string problem = extra(app); !problem.empty()) return Failure{"extra", problem};
    }
    return std::nullopt;
  }

  fs::path dataDir;
  // A reference to the Monkey's member, so a Run must not outlive its Monkey.
  const ExtraCheck& extra;
  // Declared before `app` so that capturing starts before the app is built and ends after it is
  // destroyed.
  engine::LogCapture log;
  App app;
};

Monkey::Monkey(std::uint64_t seed, fs::path dir, ExtraCheck check)
    : gameSeed(seed), dataDir(std::move(dir)), extra(std::move(check)) {}

Monkey::~Monkey() = default;

Outcome Monkey::Explore(std::uint64_t actionSeed, std::size_t count, std::vector<Action>& done,
                        const std::function<bool(const Action&)>& mirror) {
  done.clear();
  Run run(gameSeed, dataDir, extra);
  std::mt19937_64 rng(actionSeed);
  Outcome outcome;
  for (std::size_t i = 0; i < count; ++i) {
    // Stored before it runs, so a failing action is already the last entry of `done`.
    done.push_back(run.Next(rng));
    if (mirror && !mirror(done.back())) break;
    if (auto f = run.Do(done.back())) {
      // Run knows only the invariant and the detail; the position in the list and the frame count
      // are filled in here.
      f->action = i;
      f->frame = run.frames;
      outcome.failure = std::move(f);
      break;
    }
  }
  outcome.actions = done.size();
  outcome.frames = run.frames;
  outcome.panelsSeen = run.panelsSeen;
  return outcome;
}

Outcome Monkey::Replay(const std::vector<Action>& actions) {
  Run run(gameSeed, dataDir, extra);
  Outcome outcome;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (auto f = run.Do(actions[i])) {
      f->action = i;
      f->frame = run.frames;
      outcome.failure = std::move(f);
      // Counts the failing action too: a break at index 4 gives 5 actions.
      outcome.actions = i + 1;
      break;
    }
    outcome.actions = i + 1;
  }
  outcome.frames = run.frames;
  return outcome;
}

std::string Monkey::Script(std::uint64_t seed, const std::vector<Action>& actions) {
  std::ostringstream s;
  s << "# brisquel script FILE --seed " << seed << "\n";
  // Matches what Run does at the start: language en_US, then a launch.
  s << "lang en_US\nstart\n";
  for (const Action& a : actions) {
    switch (a.kind) {
      case Action::Kind::Tap:
        s << "tap-at " << Exact(a.x) << ' ' << Exact(a.y);
        if (!a.aim.empty()) s << "  # " << a.aim;
        s << '\n';
        break;
      case Action::Kind::Back:
        s << "key back\n";
        break;
      case Action::Kind::Wait:
        s << "frames " << a.frames << '\n';
        break;
      case Action::Kind::Pause:
        // One Pause becomes three commands, in the same order as Run::Do carries them out.
        s << "pause on\nadvance " << Exact(a.seconds) << "\npause off\n";
        break;
      case Action::Kind::Restart:
        s << "restart\n";
        break;
    }
  }
  return s.str();
}

// Greedy search: a shorter candidate replaces the list as soon as it still fails. The given list
// is not replayed first, so the caller must know that it fails.
std::vector<Action> Shrink(
    std::vector<Action> actions, const std::string& invariant,
    const std::function<std::optional<Failure>(const std::vector<Action>&)>& replay,
    int maxReplays) {
  int replays = 0;
  auto stillFails = [&](const std::vector<Action>& candidate) {
    ++replays;
    auto f = replay(candidate);
    // Gives the index of the failing action. Breaking a different invariant counts as not failing,
    // or the search could drift to another problem.
    return f && f->invariant == invariant ? std::optional<std::size_t>(f->action) : std::nullopt;
  };
  // Removes pieces of `chunk` actions while the failure stays, halving the piece down to one.
  for (std::size_t chunk = std::max<std::size_t>(actions.size() / 2, 1); replays < maxReplays;) {
    bool removed = false;
    // `start` has no step of its own: after a removal the next piece has slid into its place, and
    // only a piece that must stay moves it on.
    for (std::size_t start = 0; start < actions.size() && replays < maxReplays;) {
      std::vector<Action> candidate;
      candidate.reserve(actions.size());
      candidate.insert(candidate.end(), actions.begin(), actions.begin() + start);
      // The clamp handles a short last piece: with 10 actions, start 8 and chunk 4, only actions 8
      // and 9 are left out.
      candidate.insert(candidate.end(), actions.begin() + std::min(actions.size(), start + chunk),
                       actions.end());
      if (auto at = stillFails(candidate)) {
        // What comes after the failure is never needed.
        candidate.resize(*at + 1);
        actions = std::move(candidate);
        removed = true;
      } else {
        start += chunk;
      }
    }
    // Stops after a pass over single actions that removes nothing. A pass that did remove
    // something is repeated at the same size, because earlier pieces may have become removable.
    if (chunk == 1 && !removed) break;
    if (!removed) chunk = std::max<std::size_t>(chunk / 2, 1);
  }
  return actions;
}

}  // namespace brisquel::monkey
