#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace brisquel {

/// A small text over everything with the time the last frames took, for checking the frame rate
/// on a device. Lives on its own object, hidden until a developer code shows it; while shown it
/// asks for every frame, so that what it measures is the frame loop running flat out.
class FrameTimeOverlay : public engine::Component {
 public:
  /// Seconds between two refreshes of the text.
  static constexpr float kRefreshSeconds = 0.25f;

  engine::Text* label = nullptr;

  /// Shows the overlay when hidden, hides it when shown.
  void Toggle();

  void OnEnable() override;
  void Update() override;
  bool NeedsFrames() const override { return true; }

 private:
  float sinceRefresh = 0.0f;
  float accumulated = 0.0f;
  int frames = 0;
};

}  // namespace brisquel
