#include "engine/Loop.h"

#include <algorithm>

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

bool Loop::CanSkipFrame(float realDelta) const {
  const Scene& scene = *scenePtr;
  if (scene.HasPendingWork() || MainThread::Pending() > 0) return false;
  if (presenter && presenter->HasInput()) return false;
  if (changedAfterDrawing) return false;
  if (scene.steps().HasFrameWaits() || scene.AnyUpdateNeedsFrames()) return false;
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

void Loop::Frame(float realDelta) {
  Scene& scene = *scenePtr;
  AdvanceClock(realDelta);

  // 1. Input, and the results posted from other threads.
  Input::BeginFrame();
  if (presenter) presenter->PollInput(scene);
  MainThread::Drain();

  // 2. Start of the components enabled since the last frame.
  scene.RunStarts();

  // 3. Fixed steps of scaled time, as many as the accumulated time asks.
  for (int i = AccumulateFixed(); i > 0; --i) scene.RunFixedUpdates();

  // 4. Update.
  scene.RunUpdates();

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
