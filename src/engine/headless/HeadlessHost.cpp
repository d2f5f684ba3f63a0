#include "engine/headless/HeadlessHost.h"

#include <cmath>
#include <limits>

#include "engine/MainThread.h"
#include "engine/Time.h"

namespace engine::headless {

void ScriptedPresenter::PollInput(Scene& scene) {
  auto batch = std::move(events);
  events.clear();
  for (auto& e : batch) e(scene);
}

HeadlessHost::HeadlessHost(Scene& scene) : scenePtr(&scene), frameLoop(scene, &presenter) {
  Audio::SetDevice(&audio);
}

HeadlessHost::~HeadlessHost() {
  if (Audio::Device() == &audio) Audio::SetDevice(nullptr);
}

void HeadlessHost::Step() {
  if (timeJump) {
    // Once a frame may be skipped, every frame up to the next deadline may: nothing runs in
    // between that could change it, except results posted from another thread.
    double after = Time::time + static_cast<double>(kFrameSeconds * Time::timeScale);
    bool inBurst = after < skipUntil && MainThread::Pending() == 0;
    if (inBurst || frameLoop.CanSkipFrame(kFrameSeconds)) {
      if (!inBurst) {
        // Fixed-step work may need the very next frame; no burst then.
        auto deadline = scenePtr->steps().NextDeadline();
        skipUntil = scenePtr->AnyFixedNeedsFrames()
                        ? -std::numeric_limits<double>::infinity()
                        : (deadline ? *deadline : std::numeric_limits<double>::infinity());
      }
      frameLoop.SkipFrame(kFrameSeconds);
      ++skipped;
      return;
    }
  }
  skipUntil = -std::numeric_limits<double>::infinity();
  frameLoop.Frame(kFrameSeconds);
}

void HeadlessHost::RunFrames(long n) {
  // Input may have been queued since the last call.
  skipUntil = -std::numeric_limits<double>::infinity();
  for (long i = 0; i < n; ++i) Step();
}

void HeadlessHost::Advance(double seconds) {
  RunFrames(std::lround(seconds / static_cast<double>(kFrameSeconds)));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  skipUntil = -std::numeric_limits<double>::infinity();
  long maxFrames = std::lround(maxSeconds / static_cast<double>(kFrameSeconds));
  for (long i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace engine::headless
