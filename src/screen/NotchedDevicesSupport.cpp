/*
 * Keeps a static list of the canvases' helpers and pushes shared screen settings through it. Awake
 * adds an instance to the list, finds its components and takes the wanted resolution and camera;
 * Start then fits the safe area. Each frame the instance at the front of the list compares the
 * screen with the last values stored in statics, raises the change events and refits the canvases
 * when a mobile safe area changes size. The static setters store the wanted value first, so
 * canvases that wake later pick it up too.
 */
#include "screen/NotchedDevicesSupport.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screen/SafeAreaPanel.h"

namespace brisquel {

using engine::Screen;

void NotchedDevicesSupport::Awake() {
  // The position matters as well as the membership: the front entry does the watching.
  if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.push_back(this);
  canvas = gameObject().GetComponent<engine::Canvas>();
  rectTransform = gameObject().GetComponent<engine::RectTransform>();
  UpdateReferenceResolution();
  UpdateCanvasCamera();
  engine::GameObject* child = gameObject().Find("SafeArea");
  safeAreaTransform = child ? child->GetComponent<engine::RectTransform>() : nullptr;
  // The first instance to wake records the screen as the baseline, so the first check does not
  // report a change. Later ones leave it alone, or a change not yet noticed would be lost.
  if (!screenChangeVarsInitialized) {
    lastOrientation = Screen::orientation;
    lastResolution = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    lastSafeArea = {Screen::safeArea.width, Screen::safeArea.height};
    screenChangeVarsInitialized = true;
  }
}

void NotchedDevicesSupport::Start() {
  ApplySafeArea();
}

void NotchedDevicesSupport::Update() {
  // When the front instance is destroyed, the next in the list takes over the watch.
  if (!helpers.empty() && helpers.front() == this) CheckForChanges();
}

void NotchedDevicesSupport::OnDestroy() {
  std::erase(helpers, this);
}

void NotchedDevicesSupport::UpdateReferenceResolution() {
  if (canvas && !SameSize(canvas->referenceResolution, wantedReferenceResolution)) {
    canvas->referenceResolution = wantedReferenceResolution;
  }
}

void NotchedDevicesSupport::UpdateCanvasCamera() {
  // A canvas that already has a camera keeps it.
  if (canvas && !canvas->worldCamera && wantedCanvasCamera)
    canvas->worldCamera = wantedCanvasCamera;
}

void NotchedDevicesSupport::ApplySafeArea() {
  if (!safeAreaTransform || !canvas) return;
  engine::Vec2 px = canvas->screenSize();
  if (px.x <= 0.0f || px.y <= 0.0f) return;
  const engine::Rect& area = Screen::safeArea;
  // Anchors are fractions of the screen. On a screen 2000 pixels high, a safe area starting at 100
  // with height 1800 gives vertical anchors 0.05 and 0.95.
  safeAreaTransform->anchorMin = {area.x / px.x, area.y / px.y};
  safeAreaTransform->anchorMax = {(area.x + area.width) / px.x, (area.y + area.height) / px.y};
  // Panels that stay the canvas's own children (their paths are names scripts use) lie in the
  // safe area too.
  for (auto& child : gameObject().children()) {
    if (auto* panel = child->GetComponent<SafeAreaPanel>()) panel->Follow();
  }
}

void NotchedDevicesSupport::CheckForChanges() {
  if (engine::Application::isMobilePlatform) {
    if (Screen::orientation != lastOrientation) {
      // The stored values and isLandscape change before the event is raised, so handlers read the
      // new state.
      lastOrientation = Screen::orientation;
      lastResolution = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
      isLandscape = lastOrientation == engine::ScreenOrientation::LandscapeLeft ||
                    lastOrientation == engine::ScreenOrientation::LandscapeRight;
      onOrientationChange.Raise();
    }
    engine::Vec2 safe{Screen::safeArea.width, Screen::safeArea.height};
    if (!SameSize(safe, lastSafeArea)) {
      lastSafeArea = safe;
      // A handler may destroy a canvas; walk a copy.
      auto all = helpers;
      for (auto* h : all) h->ApplySafeArea();
    }
    return;
  }
  engine::Vec2 res{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  if (res.x != lastResolution.x || res.y != lastResolution.y) {
    lastResolution = res;
    // Here the shape decides: 800 by 480 is landscape, while a square window is not.
    isLandscape = res.x > res.y;
    onResolutionChange.Raise();
  }
}

void NotchedDevicesSupport::SetAllCanvasCamera(engine::GameObject* camera) {
  if (camera == wantedCanvasCamera) return;
  wantedCanvasCamera = camera;
  for (auto* h : helpers) h->UpdateCanvasCamera();
}

void NotchedDevicesSupport::SetAllReferenceResolutions(engine::Vec2 resolution) {
  if (SameSize(resolution, wantedReferenceResolution)) return;
  wantedReferenceResolution = resolution;
  for (auto* h : helpers) h->UpdateReferenceResolution();
}

engine::Vec2 NotchedDevicesSupport::CanvasSize() {
  if (helpers.empty() || !helpers.front()->canvas) return {0.0f, 0.0f};
  return helpers.front()->canvas->size();
}

engine::Vec2 NotchedDevicesSupport::SafeAreaSize() {
  // The first canvas that has a safe area answers for all; without one the whole canvas counts as
  // safe.
  for (auto* h : helpers) {
    if (h->safeAreaTransform) {
      engine::Rect r = h->safeAreaTransform->Rect();
      return {r.width, r.height};
    }
  }
  return CanvasSize();
}

void NotchedDevicesSupport::ResetStatics() {
  helpers.clear();
  onOrientationChange.Clear();
  onResolutionChange.Clear();
  isLandscape = false;
  // Lets the next instance to wake record a fresh baseline.
  screenChangeVarsInitialized = false;
  lastOrientation = engine::ScreenOrientation::Portrait;
  lastResolution = {0.0f, 0.0f};
  lastSafeArea = {0.0f, 0.0f};
  wantedReferenceResolution = {480.0f, 800.0f};
  wantedCanvasCamera = nullptr;
}

}  // namespace brisquel
