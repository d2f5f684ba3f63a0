#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace brisquel {

/// An invariant of the running game that did not hold: which one ("screens", "timeScale",
/// "pins", "coins") and what was seen.
struct BrokenInvariant {
  std::string invariant;
  std::string detail;
  bool Broken() const { return !invariant.empty(); }
};

/// What must hold after every frame, whatever a person did: exactly one base screen (the shop may
/// lie over the board), time stood still only under the leave question or the shop opened from a
/// match, every pin at rest on a field of its seat's path or in its yard, coins never below 0.
BrokenInvariant CheckInvariants(engine::Scene& scene);

/// The window game's `--check-invariants`: checks after every frame and, at the first broken
/// invariant, prints one `brisquel: invariant broken: ...` line and asks the game to end with 1.
class InvariantWatch {
 public:
  explicit InvariantWatch(bool on) : on(on) {}
  /// True once an invariant broke (the line is printed the first time).
  bool Check(engine::Scene& scene);
  bool Failed() const { return failed; }

 private:
  bool on;
  bool failed = false;
};

}  // namespace brisquel
