#include "engine/headless/HeadlessHost.h"

#include <cmath>
#include <stdexcept>
#include <string>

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

static_assert(HeadlessHost::kMaxSeconds / static_cast<double>(HeadlessHost::kFrameSeconds) < 1e18);

long HeadlessHost::FramesIn(double seconds) {
  // Also false for NaN.
  if (!(seconds >= 0.0 && seconds <= kMaxSeconds)) {
    throw std::out_of_range("a span of " + std::to_string(seconds) + " s is not from 0 to 1e9 s");
  }
  return std::lround(seconds / static_cast<double>(kFrameSeconds));
}

void HeadlessHost::Advance(double seconds) {
  RunFrames(FramesIn(seconds));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  long maxFrames = FramesIn(maxSeconds);
  // The condition may read the clock: it is asked after every frame, jumped or run.
  for (long i = 0; i < maxFrames; i += Step(1)) {
    if (done()) return true;
  }
  return done();
}

}  // namespace engine::headless
