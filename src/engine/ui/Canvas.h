#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

/// The root of an interface. Its rectangle is the screen measured in canvas units: the screen's
/// pixels divided by a scale factor that maps the reference resolution (480 x 800, portrait) onto
/// the screen, matching its width, its height or a blend of both, or expanding so that the whole
/// reference fits the screen's safe area. Canvas units have their origin
/// at the bottom-left corner of the screen and y pointing up, as the platform reports safe areas;
/// the canvas object sits at that corner and its transform should stay the identity.
/// A canvas inside another canvas is part of the outer one. The canvas lays out all its
/// rectangles when it becomes active and whenever its own rectangle changes, and the shown ones
/// every frame; taps and drawing lay them out first as well. A hidden rectangle keeps its last
/// layout until it shows.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  /// MatchWidthOrHeight scales by matchWidthOrHeight. Expand takes the largest scale at which the
  /// whole reference fits inside the safe area (Screen::safeArea, or the whole screen of
  /// SetScreenSize): a layout made for the reference then fits there on any screen, and the
  /// canvas grows beyond the reference in the other direction.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  Vec2 referenceResolution{480.0f, 800.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height; values in between blend the two logarithmically.
  float matchWidthOrHeight = 0.0f;
  /// Canvases with a higher order draw on top of, and take taps before, lower ones.
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera object of camera mode; the drawing back end does not need it.
  GameObject* worldCamera = nullptr;

  /// Uses this screen size in pixels instead of the device's (Screen::width, Screen::height).
  void SetScreenSize(float width, float height);
  /// Follows the device's screen size again.
  void UseDeviceScreenSize() { hasScreenOverride = false; }
  Vec2 screenSize() const;
  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas in canvas units: the screen size divided by the scale factor.
  Vec2 size() const;
  /// The canvas rectangle in its own units, origin at its bottom-left corner.
  engine::Rect LocalRect() const { return {0.0f, 0.0f, size().x, size().y}; }
  /// The canvas in screen pixels.
  engine::Rect pixelRect() const { return {0.0f, 0.0f, screenSize().x, screenSize().y}; }

  /// Screen pixels (origin bottom-left, y up) to canvas units and back.
  Vec2 ScreenToCanvas(Vec2 pixel) const;
  Vec2 CanvasToScreen(Vec2 point) const;
  engine::Rect ScreenToCanvas(const engine::Rect& pixels) const;

  /// True when no ancestor holds a canvas: this canvas has its own rectangle and drawing order.
  bool isRootCanvas() const;
  /// The root canvas of `object`'s interface, or null when it is in none.
  static Canvas* RootOf(const GameObject& object);

  /// Writes the local position of every rectangle below this canvas, active or not.
  void ApplyLayout() { ApplyLayout(false); }
  /// As ApplyLayout, for the active rectangles only: what drawing needs, at a fraction of the
  /// cost when most of the canvas is hidden.
  void ApplyShownLayout() { ApplyLayout(true); }

  void Awake() override { ApplyLayout(); }
  void OnEnable() override { ApplyLayout(); }
  void Update() override;
  // Taps and drawing lay the canvas out themselves, so skipped frames lose nothing.
  bool NeedsFrames() const override { return false; }

 private:
  void ApplyLayout(bool activeOnly);
  /// Its rectangle in its parent's (the canvas's own for a root canvas), laid out.
  engine::Rect OwnRect();
  void LayOutChildren(const engine::Rect& own, bool activeOnly);

  /// The rectangle everything below was last laid out in.
  engine::Rect laidOutRect;
  bool allLaidOut = false;

  Vec2 screenOverride;
  bool hasScreenOverride = false;
};

}  // namespace engine
