/*
 * Quaternion arithmetic for orientations given in degrees. FromEuler multiplies three single-axis
 * turns, ToEuler reads the angles back from the product, and Slerp blends two orientations. The
 * formulas hold for unit quaternions only, which FromEuler and Slerp produce up to rounding.
 */
#include "board/effects/EyeMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisquel {

namespace {
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;

Quat Axis(float x, float y, float z, float degrees) {
  float h = degrees * kRad * 0.5f;
  float s = std::sin(h);
  return {x * s, y * s, z * s, std::cos(h)};
}
}  // namespace

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat Quat::FromEuler(Vec3 d) {
  // Rotate applies the rightmost factor first, hence z, x, y; ToEuler depends on this same order.
  return Axis(0, 1, 0, d.y) * Axis(1, 0, 0, d.x) * Axis(0, 0, 1, d.z);
}

Vec3 Quat::ToEuler() const {
  // Rounding can push the sine just past 1, where asin would give NaN.
  float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex = std::asin(sinX) / kRad;
  float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kRad;
  float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kRad;
  if (ey < 0.0f) ey += 360.0f;
  return {ex, ey, ez};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same orientation, so flipping one picks the shorter arc.
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float ka = 1.0f - t;
  float kb = t;
  // Nearly the same orientation: the straight way is as good and does not divide by zero.
  if (dot < 0.9995f) {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    ka = std::sin((1.0f - t) * theta) / s;
    kb = std::sin(t * theta) / s;
  }
  Quat q{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vec3 Quat::Rotate(Vec3 v) const {
  // The conjugate undoes the turn only at unit length; a 90 degree y turn takes {0, 0, 1} to {1,
  // 0, 0}.
  Quat p = *this * Quat{v.x, v.y, v.z, 0.0f} * Quat{-x, -y, -z, w};
  return {p.x, p.y, p.z};
}

}  // namespace brisquel
