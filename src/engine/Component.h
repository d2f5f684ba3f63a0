#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/FixedClock.h"
#include "engine/Step.h"

namespace engine {

class GameObject;
class Scene;

/// Base of every behaviour attached to a GameObject. The engine calls the hooks in this order:
/// Awake (at creation, or when its object is first active), OnEnable, Start (once, before its first
/// frame while active), then FixedUpdate/Update each frame, OnDisable, OnDestroy. Per-frame work is
/// opt-in: only a class that overrides Update or FixedUpdate is walked each frame.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner; }
  Scene& scene() const;

  bool enabled() const { return enabledSelf; }
  void SetEnabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return activeNow; }

  /// Starts a timed step owned by this component; runs it to its first wait. Returns 0 when the
  /// step finished at once or this component is inactive (an inactive component starts nothing).
  std::uint64_t StartStep(Step step);
  void StopStep(std::uint64_t id);
  void StopAllSteps();
  std::size_t PendingSteps() const;

  /// Calls `fn` after `delay` scaled seconds, and then every `rate` seconds when rate > 0.
  std::uint64_t Invoke(std::function<void()> fn, float delay);
  std::uint64_t InvokeRepeating(std::function<void()> fn, float delay, float rate);

  template <class T>
  T* GetComponent() const;

  /// Components queued to start in the same frame start in ascending order of this value.
  int executionOrder = 0;

 public:
  // The hooks are public so that the engine can tell which ones a class overrides; overrides stay
  // public too.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// Whether this component has per-frame work to do now. A component whose Update or
  /// FixedUpdate is idle (a pin at rest) returns false, so a headless clock may jump ahead.
  virtual bool NeedsFrames() const { return wantsUpdate || wantsFixedUpdate; }
  /// For a clock that jumps over frames: how many of the coming fixed steps, up to `limit`, would
  /// only move this component's things along (nothing else read or raised), the smoothed frame
  /// time staying as it is; the coming frames are those of `clock`. 0, the default, when it
  /// cannot tell.
  virtual long QuietFixedSteps(long /*limit*/, const FixedClock& /*clock*/) const { return 0; }
  /// Runs `n` such quiet fixed steps at once, the steps of the first `frames` frames of `clock`,
  /// with the same arithmetic as n FixedUpdate calls.
  virtual void CoastFixedSteps(long /*n*/, long /*frames*/, const FixedClock& /*clock*/) {}
  /// The same for Update: how many of the coming frames, up to `limit`, each `scaled` seconds of
  /// scaled time and `unscaled` of the host's, would have its Update only move its own values
  /// along (nothing else read, raised or started, and what it writes read by nobody before the
  /// frame's end). 0, the default, when it cannot tell.
  virtual long QuietFrames(float /*scaled*/, float /*unscaled*/, long /*limit*/) const { return 0; }
  /// Runs `n` such Updates at once, leaving what n Update calls would leave.
  virtual void CoastFrames(long /*n*/, float /*scaled*/, float /*unscaled*/) {}

 protected:
  /// For a component that tells the scene whether it needs frames instead of being asked between
  /// frames: called once, from its constructor, with the answer at that point; then
  /// SetNeedsFrames at every change of the answer. NeedsFrames must return the last one told. The
  /// scene keeps a count of them, so that whether anything needs a frame is known without a walk.
  void TellsNeedsFrames(bool now) {
    tells = true;
    toldNeeds = now;
  }
  void SetNeedsFrames(bool on);

 private:
  friend class GameObject;
  friend class Scene;
  friend class StepScheduler;

  void RefreshActive();

  GameObject* owner = nullptr;
  bool enabledSelf = true;
  bool activeNow = false;
  bool awoken = false;
  bool started = false;
  bool startQueued = false;
  bool wantsUpdate = false;
  bool wantsFixedUpdate = false;
  bool destroyed = false;
  bool tells = false;
  bool toldNeeds = false;
  int updateSlot = -1;
  int fixedSlot = -1;
  // The steps it owns that the scheduler holds, so that stopping none of them costs no walk.
  std::size_t heldSteps = 0;
  // Its place in the scene's queue of starts while queued, so that it leaves it without a search.
  std::size_t startSlot = 0;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
  return !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
  return !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
}
}  // namespace detail

}  // namespace engine
