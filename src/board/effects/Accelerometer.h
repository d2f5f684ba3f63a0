#pragma once

#include "board/effects/EyeMath.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace brisquel {

/// A pair of eyes that turn slowly with the device's tilt. On one eye (the left), moving the
/// other with it. An eye is drawn flat, so its turn shows as its picture (the pupil) moving
/// from where it was placed, by `reach` times the screen part of the way it looks.
class Accelerometer : public engine::Component {
 public:
  /// The share of the way to the tilt's orientation that the eyes turn each frame.
  static constexpr float kFollow = 0.01f;

  /// The other eye.
  engine::GameObject* rightEye = nullptr;
  /// The device acceleration read in the last frame, in g; the device reports no z, taken as 0.
  Vec3 lastAcceleration{0.0f, -1.0f, 0.0f};
  /// This eye's orientation, Euler angles in degrees about the horizontal, vertical and screen
  /// axes; (0, 180, 0) looks straight out of the screen.
  Vec3 eulerAngles{5.0f, 180.0f, 0.0f};
  /// How far an eye's picture moves when the eye looks straight sideways, in its parent's units.
  float reach = 6.0f;

  void Awake() override;
  void Update() override;
  /// Idle once the eyes have come to rest and the tilt has not changed.
  bool NeedsFrames() const override;

  /// The right eye's orientation, as Euler angles in degrees.
  Vec3 RightEyeAngles() const { return rightRotation.ToEuler(); }

 private:
  Quat rightRotation = Quat::FromEuler({5.0f, 180.0f, 0.0f});
  engine::Vec2 leftRest;
  engine::Vec2 rightRest;
  bool settled = false;
};

}  // namespace brisquel
