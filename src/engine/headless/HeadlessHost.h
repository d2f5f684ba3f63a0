#pragma once

#include <functional>
#include <vector>

#include "engine/Audio.h"
#include "engine/Loop.h"

namespace engine::headless {

/// Sound output that plays nothing: sources keep their own timing and every play is recorded.
class SilentAudioDevice : public AudioDevice {
 public:
  void PlayMain(int, const AudioClip&, bool, float, float) override {}
  void PlayOneShot(int, const AudioClip&, float) override {}
  void Stop(int) override {}
  void SetVolume(int, float) override {}
};

/// Input that scripts and tests queue; it is delivered in the input phase of the next frame.
class ScriptedPresenter : public FramePresenter {
 public:
  void Queue(std::function<void(Scene&)> event) { events.push_back(std::move(event)); }
  void PollInput(Scene& scene) override;
  void Draw(Scene&) override { ++drawn; }
  bool HasInput() const override { return !events.empty(); }
  long framesDrawn() const { return drawn; }

 private:
  std::vector<std::function<void(Scene&)>> events;
  long drawn = 0;
};

/// Runs a scene on a virtual clock at 60 frames per second, as fast as the machine allows.
class HeadlessHost {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  /// The longest span one Advance or RunUntil takes: about 31 years of game time, far beyond any
  /// match; its frame count fits a long and the clock's resolution there is far below a frame.
  static constexpr double kMaxSeconds = 1e9;

  /// The whole frames in `seconds` (rounded); throws std::out_of_range unless `seconds` is from
  /// 0 to kMaxSeconds, so that no span is turned into a count it cannot hold.
  static long FramesIn(double seconds);

  explicit HeadlessHost(Scene& scene);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  void RunFrames(long n);
  /// Runs frames for `seconds` of the virtual clock (rounded to whole frames; see FramesIn).
  void Advance(double seconds);
  /// Runs frames until `done` holds or `maxSeconds` have passed (see FramesIn); true when it
  /// held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);

  /// When on, frames in which nothing would happen only advance the clock (same increments, so
  /// the results are the same), which makes long waits cost next to nothing; travelling things
  /// that can run their physics steps ahead (Component::CoastFixedSteps) are jumped over too.
  void SetTimeJump(bool on) { timeJump = on; }
  bool TimeJump() const { return timeJump; }
  long FramesSkipped() const { return skipped; }

  ScriptedPresenter& input() { return presenter; }
  Loop& loop() { return frameLoop; }

 private:
  Scene* scenePtr;
  ScriptedPresenter presenter;
  SilentAudioDevice audio;
  Loop frameLoop;
  bool timeJump = false;
  long skipped = 0;

  /// Runs or jumps over up to `maxFrames` frames; returns how many passed.
  long Step(long maxFrames);
};

}  // namespace engine::headless
