#pragma once

#include "engine/Scene.h"

namespace engine {

/// What a back end does in its two phases of the frame: gather input, draw the scene.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void PollInput(Scene& scene) = 0;
  virtual void Draw(Scene& scene) = 0;
};

/// Runs frames of a scene: advances Time and walks the phases in their fixed order.
class Loop {
 public:
  explicit Loop(Scene& scene, FramePresenter* presenter = nullptr)
      : scenePtr(&scene), presenter(presenter) {}

  /// One frame after `realDelta` seconds of the host's clock.
  void Frame(float realDelta);
  void SetPresenter(FramePresenter* p) { presenter = p; }

  static constexpr float kMaxDelta = 1.0f / 3.0f;

 private:
  Scene* scenePtr;
  FramePresenter* presenter;
  float fixedAccumulator = 0.0f;
};

}  // namespace engine
