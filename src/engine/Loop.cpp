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

bool Loop::Quiet() const {
  const Scene& scene = *scenePtr;
  if (scene.HasPendingWork() || MainThread::Pending() > 0) return false;
  if (presenter && presenter->HasInput()) return false;
  if (changedAfterDrawing) return false;
  return !scene.steps().HasFrameWaits() && !scene.AnyUpdateNeedsFrames();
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
  if (maxFrames <= 0) return 0;
  Scene& scene = *scenePtr;
  const float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  const float scaled = dt * Time::timeScale;
  const float fixedDt = Time::fixedDeltaTime;
  const double deadline =
      scene.steps().NextDeadline().value_or(std::numeric_limits<double>::infinity());
  // A step due in the very next frame settles it before the longer questions are asked.
  if (Time::time + static_cast<double>(scaled) >= deadline || !Quiet()) return 0;
  // Fixed-step work may run ahead only while each frame's smoothed time stays what it is, so
  // that every physics step of the stretch moves by the same amount as the one before.
  const bool fixedBusy = scene.AnyFixedNeedsFrames();
  long quietSteps = std::numeric_limits<long>::max();
  if (fixedBusy) {
    bool steady = Time::frameCount > 0 &&
                  Time::smoothDeltaTime * 0.8f + scaled * 0.2f == Time::smoothDeltaTime;
    // Only as far ahead as the stretch can reach: no further than the next deadline.
    double reach = static_cast<double>(maxFrames) * static_cast<double>(scaled);
    if (deadline - Time::time < reach) reach = deadline - Time::time;
    double bound = (reach + static_cast<double>(fixedAccumulator)) / static_cast<double>(fixedDt);
    long limit =
        bound < static_cast<double>(kMaxCoastSteps) ? static_cast<long>(bound) + 1 : kMaxCoastSteps;
    quietSteps = steady && fixedDt > 0.0f ? scene.QuietFixedSteps(limit) : 0;
  }

  // The clock's few variables, stepped as AdvanceClock and AccumulateFixed step them. A post
  // from another thread is delivered at the next frame run, as after any skipped frame.
  if (MainThread::Pending() > 0) return 0;
  std::int64_t frameCount = Time::frameCount;
  double unscaledTime = Time::unscaledTime;
  double time = Time::time;
  double fixedTime = Time::fixedTime;
  float smooth = Time::smoothDeltaTime;
  const bool smoothSteady = frameCount > 0 && smooth * 0.8f + scaled * 0.2f == smooth;
  float accumulator = fixedAccumulator;
  long frames = 0;
  long steps = 0;
  while (frames < maxFrames) {
    double after = time + static_cast<double>(scaled);
    if (after >= deadline) break;
    float acc = accumulator + scaled;
    double ft = fixedTime;
    long n = 0;
    while (acc >= fixedDt && fixedDt > 0.0f) {
      acc -= fixedDt;
      ft += static_cast<double>(fixedDt);
      ++n;
    }
    if (n > quietSteps - steps) break;
    ++frameCount;
    unscaledTime += static_cast<double>(dt);
    time = after;
    if (!smoothSteady) smooth = frameCount == 1 ? scaled : smooth * 0.8f + scaled * 0.2f;
    accumulator = acc;
    fixedTime = ft;
    steps += n;
    ++frames;
  }
  if (frames == 0) return 0;
  Time::frameCount = frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime = unscaledTime;
  Time::deltaTime = scaled;
  Time::time = time;
  Time::smoothDeltaTime = smooth;
  Time::fixedTime = fixedTime;
  fixedAccumulator = accumulator;
  if (fixedBusy && steps > 0) scene.CoastFixedSteps(steps);
  return frames;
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
