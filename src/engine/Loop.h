#pragma once

#include <cstdint>

#include "engine/AccumulatorRun.h"
#include "engine/Scene.h"

namespace engine {

/// What a back end does in its two phases of the frame: gather input, draw the scene.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void PollInput(Scene& scene) = 0;
  virtual void Draw(Scene& scene) = 0;
  /// True when input is waiting to be delivered at the next frame.
  virtual bool HasInput() const { return false; }
};

/// Runs frames of a scene: advances Time and walks the phases in their fixed order.
class Loop {
 public:
  explicit Loop(Scene& scene, FramePresenter* presenter = nullptr)
      : scenePtr(&scene), presenter(presenter) {}
  // It points into itself (its own run of fixed steps).
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  /// One frame after `realDelta` seconds of the host's clock.
  void Frame(float realDelta);
  /// Advances the clock exactly as Frame does but runs no phase: for frames in which nothing
  /// would happen (see CanSkipFrame).
  void SkipFrame(float realDelta);
  /// True when a frame of `realDelta` would do nothing: nothing to start, destroy or deliver, no
  /// component that needs frames, no step waiting on a frame or condition, and no timed step
  /// due by the end of that frame, and nothing changed after the last frame was drawn.
  bool CanSkipFrame(float realDelta) const;
  /// For headless hosts: moves the clock over up to `maxFrames` frames of `realDelta` in which
  /// nothing would happen but fixed-step motion and updates that their components can run ahead
  /// (Component::CoastFixedSteps, CoastFrames) and ticks of a WaitSecondsEach, run in passing,
  /// stopping before the frame in which a timed step is due or anything else needs a frame. The
  /// clock takes the same increments, frame by frame, as that many Frame calls; returns the number
  /// of frames moved, 0 when the next frame must run.
  long Jump(float realDelta, long maxFrames);
  void SetPresenter(FramePresenter* p) { presenter = p; }
  /// For a headless run that jumps and takes no taps (the simulator): in a frame that brings no
  /// input, no result from another thread and nothing to start or destroy, only the components that
  /// need frames get their Update, since the others' would do nothing (the premise of every jump).
  /// A Jump then also runs the frame at its end when only timed steps are due there, and returns
  /// with that frame counted (JumpRanFrame).
  void SetLean(bool on) { lean = on; }
  /// For a run in which nothing reads what the ticks of a WaitSecondsEach show (a muted match
  /// nobody watches): a Jump does not run them, and a chain of them costs it one stretch of the
  /// clock. Where it ends, and every wait after it, stay those of running every tick.
  void SetTicksUnseen(bool on) { ticksUnseen = on; }
  /// The run of fixed steps a jump looks its counted stretches up on: one kept beyond this loop
  /// (a simulator's worker shares one across its matches), or null for the loop's own.
  void SetAccumulatorRun(AccumulatorRun* run) { runs = run ? run : &ownRun; }
  /// The last Jump ended with a frame it ran: the next frame may be jumped again.
  bool JumpRanFrame() const { return jumpRanFrame; }

  static constexpr float kMaxDelta = 1.0f / 3.0f;
  /// The most fixed steps one Jump runs ahead.
  static constexpr long kMaxCoastSteps = 1L << 16;
  /// The most frames one stretch of the clock counts at once.
  static constexpr long kMaxStretch = 1L << 20;
  /// Stretches at least this long are counted rather than stepped frame by frame.
  static constexpr double kCountedStretch = 8.0;

 private:
  Scene* scenePtr;
  FramePresenter* presenter;
  float fixedAccumulator = 0.0f;
  // Steps ran after the last drawing: what they changed is not on the screen yet.
  bool changedAfterDrawing = false;
  bool lean = false;
  bool ticksUnseen = false;
  // Frames run since the loop was made, when its accumulator was empty: where the accumulator
  // stands on the run of every loop that keeps its frame length and fixed step.
  std::int64_t framesRun = 0;
  AccumulatorRun ownRun;
  AccumulatorRun* runs = &ownRun;
  bool jumpRanFrame = false;

  // The clock's variables during a jump.
  struct Clock {
    std::int64_t frameCount;
    double unscaledTime;
    double time;
    double fixedTime;
    float smooth;
    float accumulator;
    long frames;
    long steps;
    // The frames this loop has run, jumped or stepped, up to the clock's frame.
    std::int64_t run;
  };
  // The clocks' steps counted in parts of their lowest bits, for stretches that need no rounding;
  // worked out once for each frame time and fixed step.
  struct Grid {
    float dt = -1.0f;
    float scaled = -1.0f;
    float fixedDt = -1.0f;
    // The parts can be counted, and each frame takes at most one fixed step.
    bool ok = false;
    double timeParts = 0.0;
    double fixedParts = 0.0;
    double unscaledParts = 0.0;
    std::int64_t timeStep = 0;
    std::int64_t fixedStep = 0;
    std::int64_t unscaledStep = 0;
    double perWide = 0.0;
  };
  Grid grid;
  const Grid& GridFor(float dt, float scaled, float fixedDt);
  /// Steps `c` over up to `frames` frames, stopping before a frame that reaches `due` (but for the
  /// first), or with `through` after it, or before a frame that asks for more than `room` fixed
  /// steps; false when none was stepped.
  bool StepClock(Clock& c, const Grid& g, float dt, float scaled, float fixedDt, bool smoothSteady,
                 double due, long frames, long room, bool through);
  void Publish(const Clock& c, float dt, float scaled);
  /// The frame just stepped to, whose only work is steps that are due: runs them as Frame would.
  void RunDueSteps();

  void AdvanceClock(float realDelta);
  /// Nothing to start, destroy or deliver, nothing undrawn and no frame or condition waited on.
  bool Calm() const;
  /// Calm, and no Update that needs the frame.
  bool Quiet() const;
  /// Runs the fixed steps and the updates of the frames `c` moved over that were run ahead.
  void Coast(const Clock& c, const FixedClock& start, float dt, float scaled, bool fixedBusy,
             bool updateBusy);
  /// Returns the number of fixed steps this frame's time asks for.
  int AccumulateFixed();
};

}  // namespace engine
