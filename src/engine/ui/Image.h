#pragma once

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite drawn on the rectangle, tinted by `color`. A filled image shows only `fillAmount` of
/// the sprite, cut along `fillMethod` from `fillOrigin`; the drawing back end reads these fields.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Handle<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// For horizontal fills 0 is left and 1 right; for vertical 0 bottom and 1 top; for radial fills
  /// 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// 0 to 1.
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  /// Sets the size to the sprite's pixels (one canvas unit per pixel); nothing without a sprite.
  void SetNativeSize();
  /// Where the sprite is drawn, relative to the pivot in local units: the whole rectangle, or the
  /// largest centred part of it with the sprite's aspect when preserveAspect is set.
  engine::Rect ContentRect() const;
};

}  // namespace engine
