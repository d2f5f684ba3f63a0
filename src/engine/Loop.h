#pragma once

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

  /// One frame after `realDelta` seconds of the host's clock.
  void Frame(float realDelta);
  /// Advances the clock exactly as Frame does but runs no phase: for frames in which nothing
  /// would happen (see CanSkipFrame).
  void SkipFrame(float realDelta);
  /// True when a frame of `realDelta` would do nothing: nothing to start, destroy or deliver, no
  /// component that needs frames, no step waiting on a frame or condition, and no timed step
  /// due by the end of that frame, and nothing changed after the last frame was drawn.
  bool CanSkipFrame(float realDelta) const;
  void SetPresenter(FramePresenter* p) { presenter = p; }

  static constexpr float kMaxDelta = 1.0f / 3.0f;

 private:
  Scene* scenePtr;
  FramePresenter* presenter;
  float fixedAccumulator = 0.0f;
  // Steps ran after the last drawing: what they changed is not on the screen yet.
  bool changedAfterDrawing = false;

  void AdvanceClock(float realDelta);
  /// Returns the number of fixed steps this frame's time asks for.
  int AccumulateFixed();
};

}  // namespace engine
