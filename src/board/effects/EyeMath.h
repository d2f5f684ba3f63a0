#pragma once

namespace brisquel {

/// A direction or a set of Euler angles in 3D: x right, y up, z into the screen.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr bool operator==(const Vec3&) const = default;
};

/// An orientation in 3D, for the eyes that turn towards the device's tilt.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  /// From Euler angles in degrees, applied about z, then x, then y.
  static Quat FromEuler(Vec3 degrees);
  /// Euler angles in degrees for the same order: x in −90…90, y in 0…360, z in −180…180.
  Vec3 ToEuler() const;
  /// The way from `a` to `b` at fraction `t`, along the shorter arc.
  static Quat Slerp(Quat a, Quat b, float t);
  /// `v` turned by this orientation.
  Vec3 Rotate(Vec3 v) const;

  Quat operator*(const Quat& o) const;
};

}  // namespace brisquel
