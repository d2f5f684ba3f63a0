#include "engine/headless/HeadlessHost.h"

#include <cmath>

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
  if (timeJump && frameLoop.CanSkipFrame(kFrameSeconds)) {
    frameLoop.SkipFrame(kFrameSeconds);
    ++skipped;
  } else {
    frameLoop.Frame(kFrameSeconds);
  }
}

void HeadlessHost::RunFrames(long n) {
  for (long i = 0; i < n; ++i) Step();
}

void HeadlessHost::Advance(double seconds) {
  RunFrames(std::lround(seconds / static_cast<double>(kFrameSeconds)));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  long maxFrames = std::lround(maxSeconds / static_cast<double>(kFrameSeconds));
  for (long i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace engine::headless
