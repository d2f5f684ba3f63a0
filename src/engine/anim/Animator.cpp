/*
 * Moves an animator's clock through its current clip and turns that movement into sampled values,
 * fired events and state changes. Update picks the frame delta and hands it to Advance, which
 * spends it in segments; RunSegment samples the clip, fires the events it passed, then loops,
 * enters the next state or stops. Enter and Stop raise a generation counter, by which FireEvents
 * notices that a handler changed the state under it. QuietFrames and CoastFrames repeat the same
 * clock steps for frames without events or state changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// The time Advance adds in one frame, as it computes it.
float FrameAdvance(float seconds, float speed) {
  // A negative speed counts as 0, so it cannot turn the clock back: 0.5 s at speed -1 adds
  // nothing.
  return seconds * std::max(0.0f, speed);
}
}  // namespace

void Animator::AddState(const std::string& name, Clip clip, const std::string& next) {
  State& state = states[name];
  // The map node is reused, so `current` stays valid; Stop raises the generation, which makes a
  // running FireEvents leave before it touches the replaced clip's events.
  if (&state == current) Stop();
  state = State{std::move(clip), next};
}

void Animator::Enter(const std::string& name, State& state) {
  currentName = name;
  current = &state;
  time = 0.0f;
  SetPlaying(true);
  fromStart = true;
  ++generation;
}

void Animator::Play(const std::string& name) {
  auto it = states.find(name);
  if (it == states.end()) return;
  Enter(it->first, it->second);
  // An inactive animator skips this and gets its values from the first advance that moves time.
  if (enabled() && gameObject().activeInHierarchy()) current->clip.Sample(gameObject(), 0.0f);
}

void Animator::Stop() {
  SetPlaying(false);
  ++generation;
}

void Animator::RegisterOperation(const std::string& name, std::function<void()> fn) {
  operations[name] = std::move(fn);
}

float Animator::normalizedTime() const {
  if (!current) return 0.0f;
  if (current->clip.duration <= 0.0f) return 1.0f;
  return time / current->clip.duration;
}

void Animator::OnEnable() {
  // The name is not cleared when a state stops or ends, so enabling again does not restart the
  // default state.
  if (!defaultState.empty() && currentName.empty()) Play(defaultState);
}

void Animator::Update() {
  Advance(updateMode == UpdateMode::Unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Advance(float seconds) {
  float remaining = FrameAdvance(seconds, speed);
  // Time that does not move leaves everything, events at 0 included, for a later frame.
  if (!playing || !(remaining > 0.0f)) return;
  // Each turn spends part of the time: 1.25 s on a looping 0.5 s clip, from its start, runs as
  // 0.5, 0.5 and 0.25.
  for (int i = 0; i < kMaxSegments && playing; ++i) {
    if (!RunSegment(remaining)) return;
  }
}

long Animator::QuietFrames(float scaled, float unscaled, long limit) const {
  if (!playing || !current || limit <= 0) return 0;
  float remaining = FrameAdvance(updateMode == UpdateMode::Unscaled ? unscaled : scaled, speed);
  // Time that does not move leaves everything as it is, for as long as it stands.
  if (!(remaining > 0.0f)) return limit;
  // Events at 0 are still due, so the next frame has to run in full.
  if (fromStart) return 0;
  const Clip& clip = current->clip;
  for (const Clip::Track& track : clip.tracks()) {
    if (track.property == Clip::Property::Sprite) return 0;
  }
  float end = std::max(0.0f, clip.duration);
  // The first event mark still ahead: the frame that passes it fires the event.
  float mark = end;
  for (const Clip::Event& e : clip.events()) {
    float at = std::clamp(e.time, 0.0f, end);
    if (at > time) mark = std::min(mark, at);
  }
  float t = time;
  // With a step of 0.125 from time 0, a 1 s clip and an event at 0.5, this counts 3 frames; the
  // fourth would reach the mark.
  long n = 0;
  // As RunSegment steps it: a frame ends the state when what is left reaches its end.
  while (n < limit && remaining < end - t && t + remaining < mark) {
    t += remaining;
    ++n;
  }
  return n;
}

// Checks neither events nor the end, so `n` must not exceed what QuietFrames gave for the same
// deltas.
void Animator::CoastFrames(long n, float scaled, float unscaled) {
  if (n <= 0 || !playing || !current) return;
  float remaining = FrameAdvance(updateMode == UpdateMode::Unscaled ? unscaled : scaled, speed);
  if (!(remaining > 0.0f)) return;
  float t = time;
  // Adding step by step rounds just as separate frames do; n * remaining might not.
  for (long i = 0; i < n; ++i) t += remaining;
  time = t;
  current->clip.Sample(gameObject(), time);
}

bool Animator::RunSegment(float& remaining) {
  State* state = current;
  const Clip& clip = state->clip;
  float end = std::max(0.0f, clip.duration);
  float from = time;
  bool ends = remaining >= end - from;
  float to = ends ? end : from + remaining;
  // Time left over goes to the next segment: from 0.75 in a 1 s clip, 0.5 s leaves 0.25.
  remaining = ends ? remaining - (end - from) : 0.0f;
  time = to;
  bool inclusive = std::exchange(fromStart, false);
  auto next = states.find(state->next);
  bool chains = next != states.end();
  // Done before the events fire, so that a handler's Play is not undone afterwards.
  if (ends && !clip.loop && !chains) SetPlaying(false);
  clip.Sample(gameObject(), to);
  if (!FireEvents(clip, from, to, inclusive) || !ends) return false;
  if (clip.loop) {
    // Another turn of a loop without length would use no time, so the advance ends here.
    if (end <= 0.0f) return false;
    time = 0.0f;
    fromStart = true;
    return true;
  }
  if (!chains) return false;
  Enter(next->first, next->second);
  return true;
}

bool Animator::FireEvents(const Clip& clip, float from, float to, bool inclusive) {
  std::uint64_t gen = generation;
  bool wasActive = isActiveAndEnabled();
  float end = std::max(0.0f, clip.duration);
  const auto& events = clip.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    float at = std::clamp(events[i].time, 0.0f, end);
    // The start is left out and the end included, so an event at 0.5 fires in the step 0 to 0.5
    // and not again in 0.5 to 1.
    bool passed = (inclusive ? at >= from : at > from) && at <= to;
    if (!passed) continue;
    Call(events[i]);
    // An animator that was already inactive when Advance was called still fires its events; only
    // becoming inactive ends the work.
    if (generation != gen || (wasActive && !isActiveAndEnabled())) return false;
  }
  return true;
}

void Animator::Call(const Clip::Event& event) {
  // Copies: the handler may replace the clip or the operation that is running.
  if (event.call) {
    auto fn = event.call;
    fn();
    return;
  }
  auto it = operations.find(event.operation);
  if (it == operations.end() || !it->second) {
    // insert succeeds once per name, so a looping clip does not repeat the message.
    if (reportedMissing.insert(event.operation).second) {
      Log::Error("Animation event " + event.operation + " has no operation on " +
                 gameObject().Path());
    }
    return;
  }
  auto fn = it->second;
  fn();
}

}  // namespace engine
