#include "engine/headless/HeadlessHost.h"

#include <cmath>

#include "engine/MainThread.h"
#include "engine/Time.h"

namespace engine::headless {

void ScriptedPresenter::PollInput(Scene& scene) {
  if (events.empty()) return;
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

long HeadlessHost::Step(long maxFrames) {
  long jumped = timeJump ? frameLoop.Jump(kFrameSeconds, maxFrames) : 0;
  skipped += frameLoop.JumpRanFrame() ? jumped - 1 : jumped;
  // A jump ends where a frame must run, so none is asked twice, unless it ran that frame.
  if (jumped == maxFrames || frameLoop.JumpRanFrame()) return jumped;
  frameLoop.Frame(kFrameSeconds);
  return jumped + 1;
}

void HeadlessHost::RunFrames(long n) {
  for (long i = 0; i < n;) i += Step(n - i);
}

void HeadlessHost::Advance(double seconds) {
  RunFrames(std::lround(seconds / static_cast<double>(kFrameSeconds)));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  long maxFrames = std::lround(maxSeconds / static_cast<double>(kFrameSeconds));
  // The condition may read the clock: it is asked after every frame, jumped or run.
  for (long i = 0; i < maxFrames; i += Step(1)) {
    if (done()) return true;
  }
  return done();
}

}  // namespace engine::headless
