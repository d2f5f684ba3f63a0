#pragma once

#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/EventSlot.h"
#include "engine/Math.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace brisquel {

/// One per interface canvas: gives every canvas the shared reference resolution and camera, fits
/// its "SafeArea" child to the screen's safe area, and (the first instance only) watches the
/// screen for orientation, resolution and safe-area changes once a frame.
class NotchedDevicesSupport : public engine::Component {
 public:
  static inline std::vector<NotchedDevicesSupport*> helpers;
  static inline EventSlot<> onOrientationChange;
  static inline EventSlot<> onResolutionChange;
  static inline bool isLandscape = false;
  static inline bool screenChangeVarsInitialized = false;
  static inline engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
  static inline engine::Vec2 lastResolution{0.0f, 0.0f};
  static inline engine::Vec2 lastSafeArea{0.0f, 0.0f};
  static inline engine::Vec2 wantedReferenceResolution{480.0f, 800.0f};
  static inline engine::GameObject* wantedCanvasCamera = nullptr;

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* rectTransform = nullptr;
  engine::RectTransform* safeAreaTransform = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The screen only changes through the back end, which always runs real frames.
  NotchedDevicesSupport() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return false; }

  void UpdateReferenceResolution();
  void UpdateCanvasCamera();
  void ApplySafeArea();

  static void SetAllCanvasCamera(engine::GameObject* camera);
  static void SetAllReferenceResolutions(engine::Vec2 resolution);
  static engine::Vec2 CanvasSize();
  static engine::Vec2 SafeAreaSize();
  static engine::Vec2 GetReferenceResolution() { return wantedReferenceResolution; }

  static void ResetStatics();

 private:
  static bool SameSize(engine::Vec2 a, engine::Vec2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
  void CheckForChanges();
};

}  // namespace brisquel
