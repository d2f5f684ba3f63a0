#include "engine/Loop.h"

#include <algorithm>

#include "engine/MainThread.h"
#include "engine/Time.h"

namespace engine {

void Loop::Frame(float realDelta) {
  Scene& scene = *scenePtr;
  float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += static_cast<double>(dt);
  Time::deltaTime = dt * Time::timeScale;
  Time::time += static_cast<double>(Time::deltaTime);
  Time::smoothDeltaTime = Time::frameCount == 1
                              ? Time::deltaTime
                              : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;

  // 1. Input, and the results posted from other threads.
  if (presenter) presenter->PollInput(scene);
  MainThread::Drain();

  // 2. Start of the components enabled since the last frame.
  scene.RunStarts();

  // 3. Fixed steps of scaled time, as many as the accumulated time asks.
  fixedAccumulator += Time::deltaTime;
  while (fixedAccumulator >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
    fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedTime += static_cast<double>(Time::fixedDeltaTime);
    scene.RunFixedUpdates();
  }

  // 4. Update.
  scene.RunUpdates();

  // 5. Timed steps waiting on time, conditions or the next frame.
  scene.steps().ResumeDue();

  // 6. Drawing.
  if (presenter) presenter->Draw(scene);

  // 7. Timed steps waiting for the end of the frame.
  scene.steps().ResumeEndOfFrame();

  // 8. Deferred destroys.
  scene.RunDestroys();
}

}  // namespace engine
