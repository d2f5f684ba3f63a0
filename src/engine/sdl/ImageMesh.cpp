/*
 * Builds an image's geometry in fractions of its rectangle and cuts oversized triangles smaller.
 * Whole, sliced and straight fills come out as patches, while a partial radial fill becomes a fan
 * of triangles around the centre. Splitting measures area in pixels, so positions must be scaled
 * to the target before it runs.
 */
#include "engine/sdl/ImageMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::sdl {

namespace {
constexpr engine::Rect kUnit{0.0f, 0.0f, 1.0f, 1.0f};

// The point where a ray from the centre at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees) {
  float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  Vec2 d{std::cos(rad), std::sin(rad)};
  // The larger component reaches the edge first and sets the length: 45 degrees gives (0.707,
  // 0.707), a t of 0.707 and the corner (1, 1).
  float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return {0.5f + d.x * t, 0.5f + d.y * t};
}

float PositiveMod(float a, float m) {
  // fmod keeps the sign of `a`, so -45 over 360 stays -45 and is lifted to 315.
  float r = std::fmod(a, m);
  return r < 0.0f ? r + m : r;
}

// Origins 0 to 3 start at the bottom, right, top and left. Origin 0 clockwise at 0.5 sweeps 180
// degrees from 270 and meets the corners 225 and 135 after 45 and 135 degrees, which gives three
// triangles.
ImageMesh Radial(int origin, bool clockwise, float amount) {
  static constexpr std::array<float, 4> kStart{270.0f, 0.0f, 90.0f, 180.0f};
  float start = kStart[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
  float sweep = 360.0f * amount;
  float dir = clockwise ? -1.0f : 1.0f;

  // The boundary from the start direction to the end direction, with the square's corners that
  // lie strictly between them, in sweep order.
  std::vector<std::pair<float, Vec2>> rim{{0.0f, SquareEdge(start)}};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    float along = PositiveMod(dir > 0.0f ? corner - start : start - corner, 360.0f);
    // A corner exactly at the end is left out, since the end point added below would repeat it and
    // form an empty triangle.
    if (along > 0.0f && along < sweep) rim.emplace_back(along, SquareEdge(corner));
  }
  rim.emplace_back(sweep, SquareEdge(start + dir * sweep));
  std::sort(rim.begin(), rim.end(), [](auto& a, auto& b) { return a.first < b.first; });

  ImageMesh mesh;
  const Vec2 centre{0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    // Position and sprite coordinate are the same point, so the fill uncovers the picture without
    // stretching it.
    for (Vec2 p : {centre, rim[i].second, rim[i + 1].second}) mesh.triangles.push_back({p, p});
  }
  return mesh;
}
}  // namespace

ImageMesh SimpleMesh() {
  return {{{kUnit, kUnit}}, {}};
}

ImageMesh SlicedMesh(Vec2 rectSize, SliceBorder border, SliceBorder uvBorder) {
  if (rectSize.x <= 0.0f || rectSize.y <= 0.0f) return {};
  // Borders of 30 and 10 on a width of 20 scale by 0.5 to 15 and 5, so both inner cuts land at
  // 0.75 and the middle column is skipped below.
  float sx =
      border.left + border.right > rectSize.x ? rectSize.x / (border.left + border.right) : 1.0f;
  float sy =
      border.bottom + border.top > rectSize.y ? rectSize.y / (border.bottom + border.top) : 1.0f;
  std::array<float, 4> px{0.0f, border.left * sx / rectSize.x,
                          1.0f - border.right * sx / rectSize.x, 1.0f};
  std::array<float, 4> py{0.0f, border.bottom * sy / rectSize.y,
                          1.0f - border.top * sy / rectSize.y, 1.0f};
  std::array<float, 4> ux{0.0f, uvBorder.left, 1.0f - uvBorder.right, 1.0f};
  std::array<float, 4> uy{0.0f, uvBorder.bottom, 1.0f - uvBorder.top, 1.0f};

  ImageMesh mesh;
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) {
      engine::Rect pos{px[i], py[j], px[i + 1] - px[i], py[j + 1] - py[j]};
      if (pos.width <= 0.0f || pos.height <= 0.0f) continue;
      mesh.patches.push_back({pos, {ux[i], uy[j], ux[i + 1] - ux[i], uy[j + 1] - uy[j]}});
    }
  }
  return mesh;
}

ImageMesh FilledMesh(Image::FillMethod method, int origin, bool clockwise, float amount) {
  float f = std::clamp(amount, 0.0f, 1.0f);
  // Negated so that NaN, which clamp passes through, also gives an empty mesh.
  if (!(f > 0.0f)) return {};
  if (f >= 1.0f) return SimpleMesh();
  switch (method) {
    case Image::FillMethod::Horizontal: {
      // Origin 1 fills from the right: an amount of 0.25 covers x from 0.75 to 1.
      engine::Rect r{origin == 1 ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
      return {{{r, r}}, {}};
    }
    case Image::FillMethod::Vertical: {
      engine::Rect r{0.0f, origin == 1 ? 1.0f - f : 0.0f, 1.0f, f};
      return {{{r, r}}, {}};
    }
    case Image::FillMethod::Radial360:
      return Radial(origin, clockwise, f);
  }
  return {};
}

int SplitLargeTriangles(std::vector<MeshVertex>& triangles, float textureSize, float limit,
                        int maxDepth) {
  using Corners = std::array<MeshVertex, 3>;
  auto load = [textureSize](const Corners& t) {
    const auto& [a, b, c] = t;
    return 0.5f * textureSize *
           std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                    (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
  };
  auto mid = [](const MeshVertex& a, const MeshVertex& b) {
    return MeshVertex{(a.pos + b.pos) * 0.5f, (a.uv + b.uv) * 0.5f};
  };
  std::vector<MeshVertex> out;
  std::vector<std::pair<Corners, int>> todo;
  int dropped = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    Corners whole{triangles[i], triangles[i + 1], triangles[i + 2]};
    // Each cut quarters the area; corners that are not numbers never fit.
    if (!(load(whole) <= std::ldexp(limit, 2 * maxDepth))) {
      ++dropped;
      continue;
    }
    todo.emplace_back(whole, 0);
    while (!todo.empty()) {
      // Copied out before the pop, because the pushes below reuse the stack's storage.
      auto [t, depth] = todo.back();
      todo.pop_back();
      if (load(t) <= limit || depth >= maxDepth) {
        out.insert(out.end(), t.begin(), t.end());
        continue;
      }
      const auto& [a, b, c] = t;
      MeshVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner pieces and the middle one, each wound the same way as the whole.
      for (const Corners& part :
           {Corners{a, ab, ca}, Corners{ab, b, bc}, Corners{ca, bc, c}, Corners{ab, bc, ca}}) {
        todo.emplace_back(part, depth + 1);
      }
    }
  }
  triangles = std::move(out);
  return dropped;
}

}  // namespace engine::sdl
