/*
 * Checks the arithmetic behind drawing and pointer input without opening a window. The letterbox
 * tests place a canvas inside a surface and carry points from one to the other and back. The mesh
 * tests build partly filled, sliced and subdivided images and measure the result with Area and
 * Covers, so they depend on the shape produced and not on the order of its triangles. Filled and
 * sliced meshes lie in a unit square, which is why a complete one has area 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/sdl/ImageMesh.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlInput.h"

namespace {

using engine::Image;
using engine::Vec2;
using engine::sdl::Letterbox;

// Fit takes the largest 480:800 box that the surface holds and centres it. For 1080 x 1920 the
// scale is min(1080/480, 1920/800) = 2.25, giving 1080 x 1800 with (1920 - 1800) / 2 = 60 pixels
// above and below. A surface with no width gives an empty box.
TEST(LetterboxTest, FitsTheReferenceCentredInAnySurface) {
  struct Case {
    int w, h;
    Letterbox want;
  };
  for (const Case& c : {Case{480, 800, {0, 0, 480, 800}}, Case{1080, 1920, {0, 60, 1080, 1800}},
                        Case{1000, 800, {260, 0, 480, 800}}, Case{960, 1600, {0, 0, 960, 1600}},
                        Case{800, 480, {256, 0, 288, 480}}, Case{0, 800, {0, 0, 0, 0}}}) {
    Letterbox got = Letterbox::Fit(c.w, c.h);
    EXPECT_EQ(got.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
  }
}

// Within leaves a surface alone while its width over height lies from 0.4 to 0.75, both ends
// included, as 400 x 1000 and 600 x 800 show. Outside that it trims to the nearer bound: 1000 x
// 800 is too wide and keeps 800 * 3/4 = 600 columns, starting at 200; 300 x 1000 is too narrow and
// keeps 300 * 5/2 = 750 rows, starting at 125.
TEST(LetterboxTest, AnyShapeBetweenTheBoundsIsTheWholeSurface) {
  // The window game's bounds: 2:5 (the tallest phones) to 3:4 (tablets).
  const Vec2 narrowest{2, 5}, widest{3, 4};
  struct Case {
    int w, h;
    Letterbox want;
  };
  for (const Case& c : {Case{480, 800, {0, 0, 480, 800}}, Case{720, 1600, {0, 0, 720, 1600}},
                        Case{1080, 1920, {0, 0, 1080, 1920}}, Case{1440, 3200, {0, 0, 1440, 3200}},
                        Case{600, 800, {0, 0, 600, 800}}, Case{400, 1000, {0, 0, 400, 1000}},
                        Case{1000, 800, {200, 0, 600, 800}}, Case{300, 1000, {0, 125, 300, 750}},
                        Case{0, 800, {0, 0, 0, 0}}}) {
    Letterbox got = Letterbox::Within(c.w, c.h, narrowest, widest);
    EXPECT_EQ(got.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
  }
  // One shape for both bounds is the reference's letterbox.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1000, 800}, std::pair{480, 800}}) {
    Letterbox a = Letterbox::Within(w, h, {480, 800}, {480, 800});
    Letterbox b = Letterbox::Fit(w, h);
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height), std::tie(b.x, b.y, b.width, b.height));
  }
}

// Surface y grows downwards from the window's top and screen y upwards from the box's bottom, so
// (540, 960) becomes 1800 - (960 - 60) = 900. The box includes its first row, 60, and excludes
// 1860, the row just past its end.
TEST(LetterboxTest, SurfacePixelsMapToScreenPixelsFromTheBottomLeft) {
  Letterbox box = Letterbox::Fit(1080, 1920);
  Vec2 screen{1080, 1800};
  struct Case {
    Vec2 surface;
    bool inside;
    Vec2 want;
  };
  for (const Case& c : {Case{{540, 960}, true, {540, 900}}, Case{{0, 60}, true, {0, 1800}},
                        Case{{1079.5f, 1859.5f}, true, {1079.5f, 0.5f}},
                        Case{{540, 59.5f}, false, {}}, Case{{540, 1860}, false, {}}}) {
    auto got = box.SurfaceToScreen(c.surface, screen);
    ASSERT_EQ(got.has_value(), c.inside) << c.surface.x << "," << c.surface.y;
    if (!got) continue;
    EXPECT_FLOAT_EQ(got->x, c.want.x);
    EXPECT_FLOAT_EQ(got->y, c.want.y);
    // The way back must land on the starting point, so the two mappings stay exact inverses.
    Vec2 back = box.ScreenToSurface(*got, screen);
    EXPECT_FLOAT_EQ(back.x, c.surface.x);
    EXPECT_FLOAT_EQ(back.y, c.surface.y);
  }
}

TEST(LetterboxTest, PointerPositionsOnADenseScreenReachTheSamePlace) {
  // A window of 540 x 960 coordinates drawn at 1080 x 1920 pixels.
  engine::sdl::PointerGeometry g{
      {540, 960}, {1080, 1920}, Letterbox::Fit(1080, 1920), {1080, 1800}};
  // The window pixel (270, 480) covers drawable pixels 540..541 and 960..961: its centre.
  auto centre = g.WindowToScreen({270, 480});
  ASSERT_TRUE(centre);
  // Half a window pixel is added before scaling: (270 + 0.5) * 2 = 541 across and (480 + 0.5) * 2
  // = 961 down, which is 901 below the box's top at 60.
  EXPECT_FLOAT_EQ(centre->x, 541.0f);
  EXPECT_FLOAT_EQ(centre->y, 1800.0f - 901.0f);
  // Row 10 lands at 21 drawable pixels, inside the 60-pixel bar, so there is no screen position.
  EXPECT_FALSE(g.WindowToScreen({270, 10}));
}

// Adds up rectangles and triangles alike. The absolute value makes winding irrelevant, but
// overlapping pieces would be counted twice.
double Area(const engine::sdl::ImageMesh& mesh) {
  double a = 0.0;
  for (auto& p : mesh.patches) a += p.pos.width * p.pos.height;
  // Written as i + 2 < size because size is unsigned: size - 2 would wrap round for a mesh without
  // triangles.
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    Vec2 p = mesh.triangles[i].pos, q = mesh.triangles[i + 1].pos, r = mesh.triangles[i + 2].pos;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
  }
  return a;
}

// Tells whether a triangle of the mesh contains the point. Patches are not looked at, so this
// suits radial fills and not linear ones.
bool Covers(const engine::sdl::ImageMesh& mesh, Vec2 pt) {
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    Vec2 a = mesh.triangles[i].pos, b = mesh.triangles[i + 1].pos, c = mesh.triangles[i + 2].pos;
    auto side = [](Vec2 p, Vec2 q, Vec2 r) {
      return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    };
    float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
    // A point is outside when it lies left of one edge and right of another. Zeros count for
    // neither side, so a point on an edge is covered, whichever way the triangle winds.
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(ImageMeshTest, RadialFillsSweepFromTheirOriginInTheirDirection) {
  // Every eighth of a turn from an edge's middle ends on a corner or an edge's middle, so the
  // area is exactly the amount there.
  for (int origin = 0; origin < 4; ++origin) {
    for (bool clockwise : {true, false}) {
      // Stops short of 0 and 8 eighths; the empty and full fills are checked with the limits of
      // the linear fills.
      for (int eighths = 1; eighths < 8; ++eighths) {
        auto mesh = engine::sdl::FilledMesh(Image::FillMethod::Radial360, origin, clockwise,
                                            eighths / 8.0f);
        EXPECT_NEAR(Area(mesh), eighths / 8.0, 1e-5) << origin << clockwise << eighths;
      }
    }
  }
  // A quarter clockwise from the top is the top-right quadrant; anticlockwise the top-left.
  auto cw = engine::sdl::FilledMesh(Image::FillMethod::Radial360, 2, true, 0.25f);
  EXPECT_TRUE(Covers(cw, {0.75f, 0.75f}));
  EXPECT_FALSE(Covers(cw, {0.25f, 0.75f}));
  EXPECT_FALSE(Covers(cw, {0.75f, 0.25f}));
  auto ccw = engine::sdl::FilledMesh(Image::FillMethod::Radial360, 2, false, 0.25f);
  EXPECT_TRUE(Covers(ccw, {0.25f, 0.75f}));
  EXPECT_FALSE(Covers(ccw, {0.75f, 0.75f}));
  // Texture follows position, so the picture is cut rather than squeezed.
  for (auto& v : cw.triangles) EXPECT_EQ(v.pos, v.uv);
}

TEST(ImageMeshTest, LinearFillsAndTheirLimits) {
  // Origin 1 fills from the right: an amount of 0.3 starts at 1 - 0.3 = 0.7, and the texture
  // starts there too.
  auto right = engine::sdl::FilledMesh(Image::FillMethod::Horizontal, 1, true, 0.3f);
  ASSERT_EQ(right.patches.size(), 1u);
  EXPECT_FLOAT_EQ(right.patches[0].pos.x, 0.7f);
  EXPECT_FLOAT_EQ(right.patches[0].uv.x, 0.7f);
  auto up = engine::sdl::FilledMesh(Image::FillMethod::Vertical, 0, true, 0.4f);
  EXPECT_FLOAT_EQ(up.patches[0].pos.y, 0.0f);
  EXPECT_FLOAT_EQ(up.patches[0].pos.height, 0.4f);
  // Zero, negative and not-a-number amounts all give an empty mesh, while an amount above 1 is
  // held to the full square.
  EXPECT_TRUE(engine::sdl::FilledMesh(Image::FillMethod::Radial360, 0, true, 0.0f).empty());
  EXPECT_TRUE(engine::sdl::FilledMesh(Image::FillMethod::Horizontal, 0, true, -1.0f).empty());
  EXPECT_TRUE(engine::sdl::FilledMesh(Image::FillMethod::Horizontal, 0, true, NAN).empty());
  EXPECT_NEAR(Area(engine::sdl::FilledMesh(Image::FillMethod::Radial360, 0, true, 2.0f)), 1.0,
              1e-6);
}

TEST(ImageMeshTest, SlicedCornersKeepTheirSizeAndShrinkWhenTooWide) {
  auto mesh = engine::sdl::SlicedMesh({200, 100}, {20, 10, 20, 10}, {0.25f, 0.25f, 0.25f, 0.25f});
  // Three columns by three rows, so index 0 is a corner and index 4 the centre.
  ASSERT_EQ(mesh.patches.size(), 9u);
  const auto& corner = mesh.patches[0];
  // Borders are in the rectangle's units and come out as fractions of it: 20 / 200 and 10 / 100
  // are both 0.1, which leaves 1 - 2 * 0.1 = 0.8 for the centre. The texture is divided by its own
  // borders, 0.25 a side.
  EXPECT_FLOAT_EQ(corner.pos.width, 0.1f);
  EXPECT_FLOAT_EQ(corner.pos.height, 0.1f);
  EXPECT_FLOAT_EQ(corner.uv.width, 0.25f);
  const auto& centre = mesh.patches[4];
  EXPECT_FLOAT_EQ(centre.pos.width, 0.8f);
  EXPECT_FLOAT_EQ(centre.uv.width, 0.5f);
  EXPECT_NEAR(Area(mesh), 1.0, 1e-6);

  // Borders of 30 + 30 on a 40-wide rectangle shrink to 20 + 20; the middle column vanishes.
  auto narrow = engine::sdl::SlicedMesh({40, 100}, {30, 10, 30, 10}, {0.25f, 0.25f, 0.25f, 0.25f});
  // Two columns by three rows; each column takes 20 / 40 = 0.5 of the width.
  EXPECT_EQ(narrow.patches.size(), 6u);
  EXPECT_FLOAT_EQ(narrow.patches[0].pos.width, 0.5f);
  EXPECT_NEAR(Area(narrow), 1.0, 1e-6);
}

TEST(ImageMeshTest, LargeTrianglesAreCutUntilTheRasterizerCanHoldThem) {
  using engine::sdl::MeshVertex;
  // uv = pos / 1000 + (0.1, 0.2): cutting must keep that relation at every new corner.
  auto corner = [](float x, float y) {
    return MeshVertex{{x, y}, {x / 1000.0f + 0.1f, y / 1000.0f + 0.2f}};
  };
  // The limit applies to a triangle's area times texels. With 16 texels, 5000 * 16 = 80000 needs
  // two rounds of quartering to come down to 5000, which makes 16 triangles. With 1024 texels and
  // a limit of 16384, four rounds leave 20000 and the fifth 5000, so 4^5 = 1024.
  struct Case {
    float size;
    float texels;
    float limit;
    std::size_t triangles;
  };
  // Area 5000 (a 100-pixel right triangle): each cut quarters it.
  for (Case c : {Case{100, 1, 5000, 1}, Case{100, 1, 4999, 4}, Case{100, 16, 5000, 16},
                 Case{100, 1024, 1 << 14, 1024}}) {
    std::vector<MeshVertex> tris{corner(0, 0), corner(c.size, 0), corner(0, c.size)};
    // The triangles are replaced in place, and the result is the number dropped.
    EXPECT_EQ(engine::sdl::SplitLargeTriangles(tris, c.texels, c.limit), 0);
    ASSERT_EQ(tris.size(), 3 * c.triangles) << c.texels << " " << c.limit;
    double area = 0.0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
      Vec2 p = tris[i].pos, q = tris[i + 1].pos, r = tris[i + 2].pos;
      double a = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
      EXPECT_LE(a * c.texels, c.limit);
      area += a;
    }
    // The pieces must add up to the original, without gaps or overlaps.
    EXPECT_NEAR(area, 5000.0, 1e-3);
    for (const MeshVertex& v : tris) {
      EXPECT_NEAR(v.uv.x, v.pos.x / 1000.0f + 0.1f, 1e-5);
      EXPECT_NEAR(v.uv.y, v.pos.y / 1000.0f + 0.2f, 1e-5);
    }
  }
  // Corners that are not numbers, or a triangle past the cut limit, are dropped, not looped on.
  std::vector<MeshVertex> bad{corner(0, 0), corner(NAN, 0),   corner(0, 10),
                              corner(0, 0), corner(1e30f, 0), corner(0, 1e30f),
                              corner(0, 0), corner(1, 0),     corner(0, 1)};
  // The first two triangles go; the third has area 0.5, so 512 against a limit of 1048576, and
  // stays whole.
  EXPECT_EQ(engine::sdl::SplitLargeTriangles(bad, 1024, 1 << 20, 4), 2);
  EXPECT_EQ(bad.size(), 3u);
}

}  // namespace
