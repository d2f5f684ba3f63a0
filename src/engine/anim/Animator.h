#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/anim/Clip.h"

namespace engine {

/// Plays named states, each a Clip, on its object and the object's descendants. Play starts a
/// state from time 0 and applies its first values at once; each frame's Update advances it by the
/// frame's scaled time (or unscaled with UpdateMode::Unscaled) times `speed`. When a state that
/// does not loop reaches its end its final values are applied exactly, its events up to the end
/// fire, and it either goes on to its next state (with the time left over) or stops there.
/// Every event fires exactly once each time the clock passes its mark, however far one frame
/// jumps; an event at time 0 fires on the first advance. Disabling the animator pauses it where it
/// is; an event handler may disable it, or play another state, which ends the frame's work.
class Animator : public Component {
 public:
  enum class UpdateMode { Scaled, Unscaled };

  Animator() { TellsNeedsFrames(false); }

  /// 0 or more; 0 pauses.
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Scaled;
  /// Played when the animator first becomes active without a state.
  std::string defaultState;

  /// Adds or replaces a state; `next` names the state that follows when this one ends. Replacing
  /// the state that plays stops it.
  void AddState(const std::string& name, Clip clip, const std::string& next = "");
  bool HasState(const std::string& name) const { return states.count(name) > 0; }
  /// Starts `name` from time 0; an unknown name does nothing.
  void Play(const std::string& name);
  /// Stops where it is, leaving the values as they are.
  void Stop();
  /// The function a clip event names; replaces an earlier one of the same name.
  void RegisterOperation(const std::string& name, std::function<void()> fn);

  /// The state played last (empty before any), also after it ended.
  const std::string& currentState() const { return currentName; }
  /// True while the current state runs: not stopped and not at the end of a state that ends.
  bool IsPlaying() const { return playing; }
  /// Seconds into the current state, and that as a fraction of its duration.
  float stateTime() const { return time; }
  float normalizedTime() const;

  /// Advances the current state by `seconds` of animation time (times speed); Update calls it.
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;
  bool NeedsFrames() const override { return IsPlaying(); }
  /// The frames before the state ends, loops, fires an event or has just begun: each of them only
  /// moves the clip's time along and samples it, which its last sample overwrites. A clip that
  /// switches sprites marks a picture dirty at each switch, so it is never quiet.
  long QuietFrames(float scaled, float unscaled, long limit) const override;
  void CoastFrames(long n, float scaled, float unscaled) override;

  /// A bound on the segments (loop turns and state changes) one advance may run, so that a cycle
  /// of states that take no time cannot hang the frame.
  static constexpr int kMaxSegments = 10000;

 private:
  struct State {
    Clip clip;
    std::string next;
  };

  void Enter(const std::string& name, State& state);
  void SetPlaying(bool on) {
    playing = on;
    SetNeedsFrames(on);
  }
  /// Runs the current state for up to `remaining` seconds; false when this advance is over.
  bool RunSegment(float& remaining);
  /// False when a handler played, stopped or disabled the animator.
  bool FireEvents(const Clip& clip, float from, float to, bool inclusive);
  void Call(const Clip::Event& event);

  std::map<std::string, State> states;
  State* current = nullptr;
  std::string currentName;
  float time = 0.0f;
  bool playing = false;
  bool fromStart = false;
  std::uint64_t generation = 0;
  std::map<std::string, std::function<void()>> operations;
  std::set<std::string> reportedMissing;
};

}  // namespace engine
