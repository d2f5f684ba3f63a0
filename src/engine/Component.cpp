/*
 * Activation funnels into RefreshActive, which compares the wanted state with activeNow and runs
 * the hooks only on a change. Timed steps and delayed calls go to the scene's scheduler with this
 * component as owner, and becoming inactive stops them all.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Scene& Component::scene() const {
  return owner->scene();
}

void Component::SetEnabled(bool value) {
  if (enabledSelf == value) return;
  enabledSelf = value;
  RefreshActive();
}

void Component::RefreshActive() {
  Scene& s = owner->scene();
  // While the scene loads, nothing is recorded, so a later call still finds the change and runs
  // Awake and OnEnable then.
  if (s.loading) return;
  if (!awoken && owner->activeInHierarchy() && !destroyed) {
    // Set before the call, so that an Awake that triggers another refresh does not run twice.
    awoken = true;
    Awake();
  }
  bool now = enabledSelf && owner->activeInHierarchy() && !destroyed;
  if (now == activeNow) return;
  activeNow = now;
  if (now) {
    s.Register(*this);
    OnEnable();
    // OnEnable may have switched the component off again, hence the second look at activeNow.
    if (!started && !startQueued && activeNow) s.QueueStart(*this);
  } else {
    s.Unregister(*this);
    OnDisable();
    s.steps().StopAll(this);
  }
}

void Component::SetNeedsFrames(bool on) {
  // Repeating the same answer must not reach the scene, or its count would drift.
  if (!tells || toldNeeds == on) return;
  toldNeeds = on;
  if (owner) owner->scene().CountToldNeeds(*this, on ? 1 : -1);
}

std::uint64_t Component::StartStep(Step step) {
  if (!activeNow) {
    Log::Error("Step not started: " + owner->name + " is inactive");
    return 0;
  }
  return owner->scene().steps().Start(this, std::move(step));
}

void Component::StopStep(std::uint64_t id) {
  owner->scene().steps().Stop(id);
}

void Component::StopAllSteps() {
  owner->scene().steps().StopAll(this);
}

std::size_t Component::PendingSteps() const {
  return owner->scene().steps().PendingCount(this);
}

namespace {
// `fn` is taken by value so that the coroutine keeps it alive across its waits. Delay 1 and rate 2
// wait 1, 2, 2 and so on; rate 0 calls once.
Step DelayedCall(std::function<void()> fn, float delay, float rate) {
  co_await WaitSeconds{delay};
  fn();
  while (rate > 0.0f) {
    co_await WaitSeconds{rate};
    fn();
  }
}
}  // namespace

std::uint64_t Component::Invoke(std::function<void()> fn, float delay) {
  return StartStep(DelayedCall(std::move(fn), delay, 0.0f));
}

std::uint64_t Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  return StartStep(DelayedCall(std::move(fn), delay, rate));
}

}  // namespace engine
