#include "engine/ui/Frame2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// A turn by `degrees`, its cosine and sine worked out once. Most interface objects are not
// turned, and cos 0 and sin 0 are exact, so those skip the calls.
struct Turn {
  explicit Turn(float degrees) {
    if (degrees == 0.0f) return;
    float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    c = std::cos(rad), s = std::sin(rad);
  }
  Vec2 operator()(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
  float c = 1.0f;
  float s = 0.0f;
};

Vec2 Rotate(Vec2 v, float degrees) {
  return Turn(degrees)(v);
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
}  // namespace

Frame2D Frame2D::Child(Vec2 localPosition, float localRotation, Vec2 localScale) const {
  return {ToCanvas(localPosition), rotation + localRotation, Mul(scale, localScale)};
}

Vec2 Frame2D::ToCanvas(Vec2 local) const {
  return origin + Rotate(Mul(scale, local), rotation);
}

Vec2 Frame2D::ToLocal(Vec2 canvasPoint) const {
  Vec2 d = Rotate(canvasPoint - origin, -rotation);
  return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
}

std::array<Vec2, 4> Frame2D::Corners(const engine::Rect& r) const {
  float x1 = r.x + r.width, y1 = r.y + r.height;
  Turn turn(rotation);
  auto at = [&](Vec2 local) { return origin + turn(Mul(scale, local)); };
  return {at({r.x, r.y}), at({r.x, y1}), at({x1, y1}), at({x1, r.y})};
}

bool QuadContains(const std::array<Vec2, 4>& c, Vec2 p) {
  // p - c0 = u * (c3 - c0) + v * (c1 - c0), inside for u and v in [0, 1].
  Vec2 e1 = c[3] - c[0], e2 = c[1] - c[0], d = p - c[0];
  float det = Cross(e1, e2);
  if (det == 0.0f) return false;
  float u = Cross(d, e2) / det;
  float v = Cross(e1, d) / det;
  constexpr float kEdge = 1e-6f;
  return u >= -kEdge && u <= 1.0f + kEdge && v >= -kEdge && v <= 1.0f + kEdge;
}

engine::Rect QuadBounds(const std::array<Vec2, 4>& c) {
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (Vec2 p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
