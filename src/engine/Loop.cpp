#include "engine/Loop.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

namespace engine {

void Loop::AdvanceClock(float realDelta) {
  float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += static_cast<double>(dt);
  Time::deltaTime = dt * Time::timeScale;
  Time::time += static_cast<double>(Time::deltaTime);
  Time::smoothDeltaTime = Time::frameCount == 1
                              ? Time::deltaTime
                              : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
}

int Loop::AccumulateFixed() {
  int steps = 0;
  fixedAccumulator += Time::deltaTime;
  while (fixedAccumulator >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
    fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedTime += static_cast<double>(Time::fixedDeltaTime);
    ++steps;
  }
  return steps;
}

void Loop::SkipFrame(float realDelta) {
  AdvanceClock(realDelta);
  AccumulateFixed();
}

bool Loop::Calm() const {
  const Scene& scene = *scenePtr;
  if (scene.HasPendingWork() || MainThread::Pending() > 0) return false;
  if (presenter && presenter->HasInput()) return false;
  if (changedAfterDrawing) return false;
  return !scene.steps().HasFrameWaits();
}

bool Loop::Quiet() const {
  return Calm() && !scenePtr->AnyUpdateNeedsFrames();
}

bool Loop::CanSkipFrame(float realDelta) const {
  if (!Quiet()) return false;
  const Scene& scene = *scenePtr;
  float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  // Work that only runs in fixed steps needs this frame only when a fixed step falls in it.
  if (scene.AnyFixedNeedsFrames() &&
      fixedAccumulator + dt * Time::timeScale >= Time::fixedDeltaTime) {
    return false;
  }
  auto deadline = scene.steps().NextDeadline();
  if (!deadline) return true;
  double after = Time::time + static_cast<double>(dt * Time::timeScale);
  return after < *deadline;
}

long Loop::Jump(float realDelta, long maxFrames) {
  jumpRanFrame = false;
  if (maxFrames <= 0) return 0;
  Scene& scene = *scenePtr;
  const float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  const float scaled = dt * Time::timeScale;
  const float fixedDt = Time::fixedDeltaTime;
  const double deadline =
      scene.steps().NextDeadline().value_or(std::numeric_limits<double>::infinity());
  // A step due in the very next frame settles it before the longer questions are asked.
  const double next = Time::time + static_cast<double>(scaled);
  if (next >= deadline && !lean && !scene.steps().OnlyTickBy(next)) return 0;
  if (!Calm()) return 0;
  // Updates that need frames are run ahead too, for as many frames as each can tell are quiet.
  long frameRoom = maxFrames;
  const bool updateBusy = scene.AnyUpdateNeedsFrames();
  if (updateBusy) {
    frameRoom = scene.QuietFrames(scaled, dt, maxFrames);
    if (frameRoom <= 0) return 0;
  }
  // Fixed-step work may run ahead only while each frame's smoothed time stays what it is, so
  // that every physics step of the stretch moves by the same amount as the one before.
  const bool fixedBusy = scene.AnyFixedNeedsFrames();
  long quietSteps = std::numeric_limits<long>::max();
  if (fixedBusy) {
    bool steady = Time::frameCount > 0 &&
                  Time::smoothDeltaTime * 0.8f + scaled * 0.2f == Time::smoothDeltaTime;
    // Only as far ahead as the stretch can reach: no further than the next deadline.
    double reach = static_cast<double>(maxFrames) * static_cast<double>(scaled);
    // Ticks pass in the stretch; the next deadline that ends it is further on.
    if (deadline - Time::time < reach && !scene.steps().OnlyTickBy(deadline))
      reach = deadline - Time::time;
    double bound = (reach + static_cast<double>(fixedAccumulator)) / static_cast<double>(fixedDt);
    long limit =
        bound < static_cast<double>(kMaxCoastSteps) ? static_cast<long>(bound) + 1 : kMaxCoastSteps;
    quietSteps = steady && fixedDt > 0.0f ? scene.QuietFixedSteps(limit) : 0;
  }

  // The clock's few variables, stepped as AdvanceClock and AccumulateFixed step them. A post
  // from another thread is delivered at the next frame run, as after any skipped frame.
  if (MainThread::Pending() > 0) return 0;
  Clock c{Time::frameCount,      Time::unscaledTime, Time::time, Time::fixedTime,
          Time::smoothDeltaTime, fixedAccumulator,   0,          0};
  const bool smoothSteady = c.frameCount > 0 && c.smooth * 0.8f + scaled * 0.2f == c.smooth;
  double due = deadline;
  while (c.frames < frameRoom) {
    long room = fixedBusy ? quietSteps - c.steps : std::numeric_limits<long>::max();
    bool tick = false;
    bool dueFrame = false;
    if (c.time + static_cast<double>(scaled) >= due) {
      // A frame whose only work is a tick of a WaitSecondsEach runs that tick in passing; in a
      // lean run, one whose only work is due steps ends the jump in passing.
      tick = scene.steps().OnlyTickBy(c.time + static_cast<double>(scaled));
      dueFrame = !tick;
      if (dueFrame && !lean) break;
    }
    long stretch = tick || dueFrame ? 1 : frameRoom - c.frames;
    if (!StepClock(c, dt, scaled, fixedDt, smoothSteady, due, stretch, room)) break;
    if (tick) {
      Publish(c, dt, scaled);
      due = scene.steps().RunLoneTick();
    }
    if (dueFrame) {
      Publish(c, dt, scaled);
      Coast(c, dt, scaled, fixedBusy, updateBusy);
      RunDueSteps();
      jumpRanFrame = true;
      return c.frames;
    }
  }
  if (c.frames == 0) return 0;
  Publish(c, dt, scaled);
  Coast(c, dt, scaled, fixedBusy, updateBusy);
  return c.frames;
}

void Loop::Coast(const Clock& c, float dt, float scaled, bool fixedBusy, bool updateBusy) {
  // In a frame the fixed steps come before Update; what either writes, the other does not read.
  if (fixedBusy && c.steps > 0) scenePtr->CoastFixedSteps(c.steps);
  if (updateBusy && c.frames > 0) scenePtr->CoastFrames(c.frames, scaled, dt);
}

void Loop::RunDueSteps() {
  // The phases of a frame that have work when nothing but steps is due, in their order: input
  // and starts have nothing, the fixed steps were run ahead, no Update needs the frame.
  Scene& scene = *scenePtr;
  Input::BeginFrame();
  scene.steps().ResumeDue();
  changedAfterDrawing = scene.steps().ResumeEndOfFrame() > 0;
  scene.RunDestroys();
}

namespace {

// StepClock's common case, where the scaled and unscaled clocks take the same steps from the same
// value and the smoothed time stands: one clock to step, and the frames counted at the end.
long StepSameClocks(double& time, double& fixedTime, float& accumulator, long& steps, float scaled,
                    float fixedDt, double due, long frames, long room) {
  const double wide = static_cast<double>(scaled);
  const double fixedWide = static_cast<double>(fixedDt);
  double t = time;
  double ft = fixedTime;
  float acc = accumulator;
  long n = steps;
  long moved = 0;
  for (; moved < frames; ++moved) {
    double after = t + wide;
    if (moved > 0 && after >= due) break;
    float next = acc + scaled;
    double nextFixed = ft;
    long taken = n;
    while (next >= fixedDt) {
      next -= fixedDt;
      nextFixed += fixedWide;
      ++taken;
    }
    if (taken > room) break;
    t = after;
    acc = next;
    ft = nextFixed;
    n = taken;
  }
  time = t;
  fixedTime = ft;
  accumulator = acc;
  steps = n;
  return moved;
}

}  // namespace

bool Loop::StepClock(Clock& c, float dt, float scaled, float fixedDt, bool smoothSteady, double due,
                     long frames, long room) {
  if (smoothSteady && scaled == dt && c.time == c.unscaledTime && fixedDt > 0.0f) {
    long steps = 0;
    long moved = StepSameClocks(c.time, c.fixedTime, c.accumulator, steps, scaled, fixedDt, due,
                                frames, room);
    c.unscaledTime = c.time;
    c.frameCount += moved;
    c.steps += steps;
    c.frames += moved;
    return moved > 0;
  }
  // The loop runs over locals so that the compiler keeps them in registers.
  std::int64_t frameCount = c.frameCount;
  double unscaledTime = c.unscaledTime;
  double time = c.time;
  double fixedTime = c.fixedTime;
  float smooth = c.smooth;
  float accumulator = c.accumulator;
  long steps = 0;
  long moved = 0;
  const double dtWide = static_cast<double>(dt);
  const double scaledWide = static_cast<double>(scaled);
  const double fixedWide = static_cast<double>(fixedDt);
  while (moved < frames) {
    double after = time + scaledWide;
    // The caller has asked about the first frame: it is before `due` or a lone tick's.
    if (moved > 0 && after >= due) break;
    float acc = accumulator + scaled;
    double ft = fixedTime;
    long n = 0;
    while (acc >= fixedDt && fixedDt > 0.0f) {
      acc -= fixedDt;
      ft += fixedWide;
      ++n;
    }
    if (n > room - steps) break;
    ++frameCount;
    unscaledTime += dtWide;
    time = after;
    if (!smoothSteady) smooth = frameCount == 1 ? scaled : smooth * 0.8f + scaled * 0.2f;
    accumulator = acc;
    fixedTime = ft;
    steps += n;
    ++moved;
  }
  c.frameCount = frameCount;
  c.unscaledTime = unscaledTime;
  c.time = time;
  c.fixedTime = fixedTime;
  c.smooth = smooth;
  c.accumulator = accumulator;
  c.steps += steps;
  c.frames += moved;
  return moved > 0;
}

void Loop::Publish(const Clock& c, float dt, float scaled) {
  Time::frameCount = c.frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime = c.unscaledTime;
  Time::deltaTime = scaled;
  Time::time = c.time;
  Time::smoothDeltaTime = c.smooth;
  Time::fixedTime = c.fixedTime;
  fixedAccumulator = c.accumulator;
}

void Loop::Frame(float realDelta) {
  Scene& scene = *scenePtr;
  AdvanceClock(realDelta);

  // 1. Input, and the results posted from other threads.
  bool fromOutside = !lean || (presenter && presenter->HasInput()) || scene.HasPendingWork();
  Input::BeginFrame();
  if (presenter) presenter->PollInput(scene);
  fromOutside |= MainThread::Drain() > 0;

  // 2. Start of the components enabled since the last frame.
  scene.RunStarts();

  // 3. Fixed steps of scaled time, as many as the accumulated time asks.
  for (int i = AccumulateFixed(); i > 0; --i) scene.RunFixedUpdates();

  // 4. Update.
  if (fromOutside)
    scene.RunUpdates();
  else
    scene.RunUpdatesThatNeedFrames();

  // 5. Timed steps waiting on time, conditions or the next frame.
  scene.steps().ResumeDue();

  // 6. Drawing.
  if (presenter) presenter->Draw(scene);

  // 7. Timed steps waiting for the end of the frame.
  changedAfterDrawing = scene.steps().ResumeEndOfFrame() > 0;

  // 8. Deferred destroys.
  scene.RunDestroys();
}

}  // namespace engine
