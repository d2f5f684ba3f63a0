/*
 * Builds small scenes on a canvas, draws them through the SDL host and compares the resulting
 * pixels with colours worked out by hand. Each test first opens a window of a chosen size, then
 * adds boxes, images and texts under the canvas object, and only then takes a picture. Shot
 * returns a complete picture of the scene, while Draw followed by ReadFrame gives the frame that
 * is kept and repainted in parts, so the two can be held against each other. Canvas coordinates
 * have y going up and picture rows count from the top, so canvas height 650 of 800 is row 150.
 * Later tests also read the renderer's counters, to see when textures and copies are made, reused
 * and dropped.
 */
#include <SDL_image.h>

#include <cmath>
#include <utility>

#include "SdlFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Screen;
using sdltest::ColourNear;

// These are 0xRRGGBB, the form in which picture pixels are compared. The values handed to WritePng
// carry one more byte, the alpha, at the low end: blue is 0x0000FF here and 0x0000FFFF there.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

// GoogleTest constructs this anew for every test, so each one starts with freshly written source
// pictures and no scene of its own until it calls Open.
struct RenderTest : sdltest::SdlFixture {
  RenderTest() {
    WriteQuadrants(quadFile, 64);
    // An all-white opaque picture takes on exactly the colour of the image's tint, which lets
    // tests check the sprite path with exact colours.
    sdltest::WritePng(whiteFile, 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  }
  // Quadrants, rows from the top: blue | green over yellow | magenta.
  static void WriteQuadrants(const std::filesystem::path& file, int size) {
    // Four different colours make any flip, turn or swap of the axes visible. With size 64,
    // columns and rows 0 to 31 are the left and top halves, 32 to 63 the right and bottom ones.
    int half = size / 2;
    sdltest::WritePng(file, size, size, [half](int x, int y) -> std::uint32_t {
      if (y < half) return x < half ? 0x0000FFFF : 0x00FF00FF;
      return x < half ? 0xFFFF00FF : 0xFF00FFFF;
    });
  }
  // Must stay declared before the two paths: members are initialised in order of declaration, and
  // both paths are built from this directory. The constructor body then writes the files.
  testsupport::TempDir dir;
  std::filesystem::path quadFile = dir.path / "quad.png";
  std::filesystem::path whiteFile = dir.path / "white.png";
};

TEST_F(RenderTest, SolidAndSpriteImagesLandWhereTheirRectanglesAre) {
  Open(480, 800);
  Solid(canvasObject, "red", 40, 600, 100, 100, {1, 0, 0, 1});
  auto& quad = Box(canvasObject, "quad", 200, 600, 100, 100).AddComponent<Image>();
  quad.sprite = SpriteFor(quadFile, 64, 64);

  auto p = Shot();
  ASSERT_EQ(p.width, 480);
  ASSERT_EQ(p.height, 800);
  // The samples are the middle of the red square (x 40 to 140, y 600 to 700), then a point left of
  // it and a point above it. A plain colour must match exactly.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 90, 650), kRed, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 20, 650), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 90, 720), kBlack, 0));
  // Upright, not mirrored: the sprite's top-left quadrant is at the top-left.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 225, 675), kBlue, 8));
  // The sprite covers x 200 to 300 and y 600 to 700, so its seams are at 250 and 650. Each sample
  // is the middle of a quadrant, away from the blending that scaling 64 pixels to 100 may cause at
  // the seams.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 275, 675), kGreen, 8));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 225, 625), kYellow, 8));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 275, 625), kMagenta, 8));
}

TEST_F(RenderTest, TintAndGroupAlphaMultiplyTheColour) {
  Open(480, 800);
  auto& tinted = Box(canvasObject, "tinted", 0, 0, 100, 100).AddComponent<Image>();
  tinted.sprite = SpriteFor(whiteFile, 8, 8);
  tinted.color = {0.0f, 1.0f, 0.0f, 1.0f};
  auto& faded = Box(canvasObject, "faded", 200, 0, 100, 100);
  // The group's alpha multiplies into what its children draw: opaque white at 0.5 over black gives
  // 255 * 0.5 = 127.5, so about 0x80 in each channel. The tolerance of 2 covers rounding.
  faded.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& inner = Solid(faded, "white", 0, 0, 100, 100, {1, 1, 1, 1});
  auto& halfSprite = Box(canvasObject, "halfSprite", 350, 0, 100, 100).AddComponent<Image>();
  halfSprite.sprite = SpriteFor(whiteFile, 8, 8);
  // The same halving reached through the image's own alpha and a sprite, with no group involved.
  halfSprite.color = {1.0f, 0.0f, 0.0f, 0.5f};

  auto p = Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 50, 50), kGreen, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 250, 50), 0x808080, 2));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 400, 50), 0x800000, 2));

  // Changing only the child's colour between two pictures shows that the new tint is picked up and
  // that the parent's fade still applies to it.
  inner.color = {0.0f, 0.0f, 1.0f, 1.0f};
  p = Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 250, 50), 0x000080, 2));
}

TEST_F(RenderTest, RotatedImagesTurnAboutTheirPivot) {
  Open(480, 800);
  // A 200 x 20 bar centred on (240, 300) and one centred on (240, 600), pivots at their centres.
  auto bar = [&](const char* name, float cy, float degrees) -> Image& {
    auto& o = Box(canvasObject, name, 140, cy - 10, 200, 20);
    auto& rt = engine::RectTransform::Of(o);
    rt.pivot = {0.5f, 0.5f};
    // The anchored position says where the pivot lies, so moving the pivot to the middle needs the
    // position moved there too. The bar then still covers x 140 to 340 before it is turned.
    rt.anchoredPosition = {240, cy};
    o.localRotation = degrees;
    auto& image = o.AddComponent<Image>();
    image.sprite = SpriteFor(whiteFile, 8, 8);
    image.color = {1, 0, 0, 1};
    return image;
  };
  bar("upright", 300, 90.0f);
  bar("diagonal", 600, 45.0f);

  auto p = Shot();
  // Turned by 90 degrees the bar covers y 200 to 400 and only x 230 to 250. The points at 380 and
  // 220 lie on it, while 330 and 150 would be red only if it had stayed flat.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 240, 380), kRed, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 240, 220), kRed, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 330, 300), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 300), kBlack, 0));
  // Counter-clockwise: the bar runs from bottom-left to top-right.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 300, 660), kRed, 0));
  // The samples are 60 units away on both axes, about 85 from the centre. That is within the half
  // length of 100 along the bar, but far beyond its half thickness of 10 across it.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 180, 540), kRed, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 300, 540), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 180, 660), kBlack, 0));
}

TEST_F(RenderTest, ALargeTurnedPictureOnALargeScreenDrawsItsOwnPixels) {
  // Big triangles of a big picture overflow the software rasterizer: it read outside the
  // picture and crashed. Here 900 pixels square, turned, from a 1024-pixel picture.
  std::filesystem::path big = dir.path / "big.png";
  WriteQuadrants(big, 1024);
  Open(1080, 1920);
  auto& o = Box(canvasObject, "turned", 40, 200, 400, 400);
  auto& rt = engine::RectTransform::Of(o);
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {240, 400};
  // 400 units at 2.25 pixels each make the 900 pixels on the screen.
  o.AddComponent<Image>().sprite = SpriteFor(big, 1024, 1024);

  for (float degrees : {30.0f, 90.0f, 200.0f}) {
    o.localRotation = degrees;
    // Size 3 draws the same scene at 3240 pixels across, which makes the turned picture 2700
    // pixels square and the triangles larger still.
    for (int superSize : {1, 3}) {
      auto p = Shot(superSize);
      ASSERT_EQ(p.width, 1080 * superSize);
      // Pixels to a canvas unit: 1080 / 480 = 2.25, times the enlargement, so 6.75 at size 3.
      float k = 2.25f * static_cast<float>(superSize);
      float rad = degrees * 3.14159265f / 180.0f;
      // Each quadrant's middle, turned about the centre (canvas units, y up).
      auto at = [&](float dx, float dy) {
        // The usual counter-clockwise rotation with y up. At 90 degrees the offset (-100, 100)
        // becomes (-100, -100): the top-left quadrant's middle moves to the bottom left, and blue
        // is expected there.
        float x = 240.0f + dx * std::cos(rad) - dy * std::sin(rad);
        float y = 400.0f + dx * std::sin(rad) + dy * std::cos(rad);
        return p.At(static_cast<int>(x * k), static_cast<int>((800.0f - y) * k));
      };
      EXPECT_TRUE(ColourNear(at(-100, 100), kBlue, 8)) << degrees << " x" << superSize;
      EXPECT_TRUE(ColourNear(at(100, 100), kGreen, 8)) << degrees << " x" << superSize;
      EXPECT_TRUE(ColourNear(at(-100, -100), kYellow, 8)) << degrees << " x" << superSize;
      EXPECT_TRUE(ColourNear(at(100, -100), kMagenta, 8)) << degrees << " x" << superSize;
      // The square reaches 200 units from its centre, so a point 230 out is beyond its edge at
      // every angle, and nothing may be drawn there.
      EXPECT_TRUE(ColourNear(at(0, 230), kBlack, 0)) << degrees << " x" << superSize;
    }
  }
}

TEST_F(RenderTest, ScaleAboutThePivotAndMirroring) {
  Open(480, 800);
  auto& o = Box(canvasObject, "quad", 190, 350, 100, 100);
  engine::RectTransform::Of(o).pivot = {0.5f, 0.5f};
  engine::RectTransform::Of(o).anchoredPosition = {240, 400};
  // A negative scale mirrors and its size stretches: the box 100 wide about x = 240 now covers 140
  // to 340, with the height unchanged.
  o.localScale = {-2.0f, 1.0f};
  o.AddComponent<Image>().sprite = SpriteFor(quadFile, 64, 64);

  auto p = Shot();
  // Twice as wide about the centre, and mirrored left to right.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 425), kGreen, 8));
  // To find the source, divide the offset by the scale: 330 is 90 right of the pivot, and 90 / -2
  // = -45, which is in the sprite's left half, so blue appears on the right.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 330, 425), kBlue, 8));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 375), kMagenta, 8));
  // 40 units left of the widened picture's edge at 140, so it must stay black.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 100, 400), kBlack, 0));
}

TEST_F(RenderTest, FilledImagesShowOnlyTheirPart) {
  Open(480, 800);
  auto fill = [&](const char* name, float x, Image::FillMethod method, int origin, float amount) {
    // Without a sprite the fill cuts a plain yellow rectangle. The returned pointer lets a caller
    // change the image further, as the textured case does.
    Image& image = Solid(canvasObject, name, x, 400, 100, 100, {1, 1, 0, 1});
    image.type = Image::Type::Filled;
    image.fillMethod = method;
    image.fillOrigin = origin;
    image.fillAmount = amount;
    return &image;
  };
  // Origin 0 fills from the left, here x 0 to 50 of 0 to 100. In the next call origin 1 fills from
  // the top, and a quarter of 100 leaves only y 475 to 500.
  fill("left", 0, Image::FillMethod::Horizontal, 0, 0.5f);
  fill("top", 120, Image::FillMethod::Vertical, 1, 0.25f);
  // A quarter clockwise from the top: the top-right quadrant.
  fill("clock", 240, Image::FillMethod::Radial360, 2, 0.25f);
  Image* textured = fill("sprite", 360, Image::FillMethod::Horizontal, 1, 0.5f);
  textured->sprite = SpriteFor(quadFile, 64, 64);
  // The helper made it yellow, which would multiply into the sprite. White leaves the quadrants'
  // own colours.
  textured->color = {1, 1, 1, 1};

  auto p = Shot();
  // Each shape is sampled once inside its filled part and at least once in the part cut away. For
  // the radial one the kept quadrant is x 290 to 340, y 450 to 500, so 260 is left of it and 420
  // below it.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 25, 450), kYellow, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 75, 450), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 170, 490), kYellow, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 170, 460), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 320, 480), kYellow, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 260, 480), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 320, 420), kBlack, 0));
  // The right half of the sprite stays in its own place.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 435, 475), kGreen, 8));
  // Half filled from the right, the sprite shows only x 410 to 460. Were it squeezed into that
  // half instead of cut, the point at (435, 475) would fall on its seam rather than inside green.
  EXPECT_TRUE(ColourNear(AtCanvas(p, 385, 475), kBlack, 0));
}

TEST_F(RenderTest, PicturesLookTheSameFrameAfterFrame) {
  // Drawn twice at one size, a picture is then copied from a copy made at that size; it must
  // look as it did when scaled on the fly.
  Open(480, 800);
  auto big = dir.path / "big.png";
  // Red grows with the column and green with the row, so a shifted or badly scaled copy changes
  // the colour nearly everywhere. At x = 150 red is 150 * 255 / 300 = 127.
  sdltest::WritePng(big, 300, 500, [](int x, int y) -> std::uint32_t {
    return (static_cast<std::uint32_t>(x * 255 / 300) << 24) |
           (static_cast<std::uint32_t>(y * 255 / 500) << 16) | 0x80FF;
  });
  auto round = dir.path / "round.png";
  // An opaque green disc of radius 30 (30 * 30 = 900) in a transparent square, so that a copy has
  // to keep transparency as well as colour.
  sdltest::WritePng(round, 64, 64, [](int x, int y) -> std::uint32_t {
    int dx = x - 32, dy = y - 32;
    return dx * dx + dy * dy < 900 ? 0x00FF00FF : 0x00000000;
  });
  Box(canvasObject, "big", 0, 0, 150, 250).AddComponent<Image>().sprite = SpriteFor(big, 300, 500);
  // The same picture at the same size, 200 units to the right and half faded. A point at (275,
  // 125) therefore matches the one at (75, 125) with each channel halved; the mask 0x7F7F7F
  // removes the bits that the shift carries over from the neighbouring channel.
  auto& faded = Box(canvasObject, "faded", 200, 0, 150, 250).AddComponent<Image>();
  faded.sprite = SpriteFor(big, 300, 500);
  faded.color = {1, 1, 1, 0.5f};
  Box(canvasObject, "round", 100, 400, 100, 100).AddComponent<Image>().sprite =
      SpriteFor(round, 64, 64);

  // The second picture is only there to count as another drawing at the same size. By the third,
  // both files have been drawn at their sizes often enough to come from copies.
  auto first = Shot();
  Shot();
  auto third = Shot();
  // Three images but two copies: the full and the faded one share the copy of the large picture at
  // 150 x 250, and the disc has its own at 100 x 100.
  EXPECT_EQ(host->renderer().sprites().ScaledCopies(), 2u);
  int differ = 0;
  for (std::size_t i = 0; i < first.pixels.size(); ++i) {
    differ += ColourNear(first.pixels[i], third.pixels[i], 12) ? 0 : 1;
  }
  // Scaling on the fly and copying may round differently along edges, so up to 40 of the 384,000
  // pixels may be further off than the tolerance.
  EXPECT_LE(differ, 40);
  // Faded: half the picture over black; transparent corners stay black.
  EXPECT_TRUE(ColourNear(AtCanvas(third, 275, 125), AtCanvas(third, 75, 125) >> 1 & 0x7F7F7F, 3));
  EXPECT_TRUE(ColourNear(AtCanvas(third, 102, 402), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(third, 150, 450), kGreen, 0));
}

TEST_F(RenderTest, APictureShownAtSeveralSizesKeepsACopyOfEach) {
  // Two pairs of one picture at two sizes (a panel and its shadow, say): each size is scaled
  // once, not again in every frame as the two sizes take turns.
  Open(480, 800);
  auto big = dir.path / "big.png";
  sdltest::WritePng(big, 200, 200, [](int x, int y) -> std::uint32_t {
    return (static_cast<std::uint32_t>(x) << 24) | (static_cast<std::uint32_t>(y) << 16) | 0xFF;
  });
  // Each entry is the x position and the side length. The integer division i / 2 puts the first
  // pair in the row at y = 0 and the second pair in the row at y = 200.
  const std::vector<std::pair<float, float>> places{{0, 100}, {120, 100}, {0, 120}, {120, 120}};
  for (std::size_t i = 0; i < places.size(); ++i) {
    auto [x, size] = places[i];
    Box(canvasObject, "p" + std::to_string(i), x, 200.0f * static_cast<float>(i / 2), size, size)
        .AddComponent<Image>()
        .sprite = SpriteFor(big, 200, 200);
  }
  auto first = Shot();
  // Five pictures with four images each make twenty drawings, yet only one copy per size may be
  // made. If the two sizes pushed each other out, the count would grow with the frames.
  for (int i = 0; i < 4; ++i) Shot();
  EXPECT_EQ(host->renderer().sprites().CopiesMade(), 2u);
  auto last = Shot();
  // Asked again after one more picture, to show that the count has settled and that the picture
  // compared below was drawn without making a new copy.
  EXPECT_EQ(host->renderer().sprites().CopiesMade(), 2u);
  int differ = 0;
  for (std::size_t i = 0; i < first.pixels.size(); ++i) {
    differ += ColourNear(first.pixels[i], last.pixels[i], 12) ? 0 : 1;
  }
  EXPECT_LE(differ, 40);
}

TEST_F(RenderTest, TurnedPicturesLookTheSameFromTheirCopies) {
  // A picture drawn turned the same way twice is then copied from a turned copy of its own:
  // it must look as drawing it turned does, faded, tinted, over colour or not.
  Open(480, 800);
  auto soft = dir.path / "soft.png";
  // The alpha falls off from the centre: 255 at (24, 20), and 255 - 976 / 2 clamped to 0 at the
  // corner (0, 0). Colours stay within a byte, as 47 * 5 = 235 and 39 * 6 = 234.
  sdltest::WritePng(soft, 48, 40, [](int x, int y) -> std::uint32_t {
    int dx = x - 24, dy = y - 20;
    auto a = static_cast<std::uint32_t>(std::clamp(255 - (dx * dx + dy * dy) / 2, 0, 255));
    return (static_cast<std::uint32_t>(x * 5) << 24) | (static_cast<std::uint32_t>(y * 6) << 16) |
           0x4000 | a;
  });
  // The ground begins at y = 150, so the lowest row of turned pictures lies over black and the
  // upper rows over colour. Blending is thus checked against both.
  Solid(canvasObject, "ground", 0, 150, 480, 650, {0.3f, 0.5f, 0.2f, 1});
  struct Case {
    std::filesystem::path file;
    Image::Type type;
    Color color;
  };
  const std::vector<Case> cases{
      {soft, Image::Type::Simple, {1, 1, 1, 1}},
      {soft, Image::Type::Simple, {1, 1, 1, 0.6f}},
      {soft, Image::Type::Simple, {0.5f, 1, 0.25f, 1}},
      {quadFile, Image::Type::Simple, {1, 1, 1, 1}},
      {quadFile, Image::Type::Simple, {1, 1, 1, 0.4f}},
      {quadFile, Image::Type::Sliced, {1, 0.8f, 0.6f, 1}},
  };
  for (int i = 0; i < 24; ++i) {
    // Six cases and six columns: i % 6 picks both, so every column shows one case, four times over
    // at different heights and angles.
    const Case& c = cases[static_cast<std::size_t>(i) % cases.size()];
    // The fractional steps and sizes keep the pictures off whole pixels, where a copy placed with
    // different rounding would show.
    float x = 40.0f + 70.3f * static_cast<float>(i % 6);
    float y = 40.0f + 97.7f * static_cast<float>(i / 6) + 0.37f * static_cast<float>(i);
    auto& object = Box(canvasObject, "turned" + std::to_string(i), x, y, 41.5f, 57.25f);
    engine::RectTransform::Of(object).pivot = {0.5f, 0.5f};
    // Angles run from 7 to 674 degrees in steps of 29. No two are equal modulo 360 and none is a
    // multiple of 90, so no picture is upright and none can share another's copy.
    object.localRotation = 7.0f + 29.0f * static_cast<float>(i);
    auto& image = object.AddComponent<Image>();
    // The size given has to be that of the file, 48 x 40 for the soft picture and 64 x 64 for the
    // quadrants.
    image.sprite = SpriteFor(c.file, c.file == soft ? 48 : 64, c.file == soft ? 40 : 64);
    // Borders matter to the sliced case: 16 on each side of 64 leaves a middle of 32 to stretch.
    image.sprite->border = {16, 16, 16, 16};
    image.type = c.type;
    image.color = c.color;
  }
  // Partly off the window: drawn as it is, never from a copy.
  auto& edge = Box(canvasObject, "edge", -10, 300, 60, 60);
  edge.localRotation = 20.0f;
  edge.AddComponent<Image>().sprite = SpriteFor(soft, 48, 40);

  auto drawn = Shot();
  // After one frame nothing has yet been drawn twice the same way, so this first picture is surely
  // the directly drawn one and can serve as the reference.
  EXPECT_EQ(host->renderer().turnedCopies(), 0u);
  Shot();
  auto copied = Shot();
  // 25 turned pictures are in the scene, and the one across the window's edge gets no copy.
  EXPECT_EQ(host->renderer().turnedCopies(), 24u);
  // Untinted and unfaded (the left column), the rasterizer blends a turned picture by itself, a
  // few levels off now and then; tinted or faded ones are blended as their copies are, exactly.
  auto alike = [](const engine::sdl::Picture& a, const engine::sdl::Picture& b) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    // A failed EXPECT does not stop the lambda, so the sizes are tested again here to keep At
    // within both pictures. The return after the first difference avoids one failure message per
    // pixel.
    for (int y = 0; y < a.height && a.pixels.size() == b.pixels.size(); ++y) {
      for (int x = 0; x < a.width; ++x) {
        bool plain = x < 106;
        if (!ColourNear(a.At(x, y), b.At(x, y), plain ? 3 : 0)) {
          ADD_FAILURE() << "at " << x << "," << y;
          return;
        }
      }
    }
  };
  alike(drawn, copied);
  // Turned another way, a picture no longer comes from its old copy.
  scene.Find("turned0")->localRotation = 100.0f;
  // The first frame at the new angle cannot come from a copy made at 7 degrees, so it is the
  // reference for the later frames.
  auto turnedAgain = Shot();
  // Long enough for the new angle to get its copy and for the unused one to be dropped. If the old
  // one stayed, the count below would be 25 rather than 24.
  for (int i = 0; i < 130; ++i) Shot();
  alike(Shot(), turnedAgain);
  EXPECT_EQ(host->renderer().turnedCopies(), 24u);
  EXPECT_LE(host->renderer().turnedCopyPixels(), engine::sdl::SdlRenderer::kMaxTurnedPixels);
}

TEST_F(RenderTest, PreserveAspectCentresTheSprite) {
  Open(480, 800);
  auto wide = dir.path / "wide.png";
  sdltest::WritePng(wide, 64, 32, [](int, int) { return 0xFF0000FFu; });
  auto& image = Box(canvasObject, "wide", 100, 100, 100, 100).AddComponent<Image>();
  image.sprite = SpriteFor(wide, 64, 32);
  // A 64 x 32 sprite in a square of 100 is drawn 100 x 50 and centred, covering y 125 to 175. The
  // samples at 185 and 115 are inside the box but outside the sprite.
  image.preserveAspect = true;

  auto p = Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 150), kRed, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 185), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 115), kBlack, 0));
}

TEST_F(RenderTest, LaterSiblingsDrawOnTopAndMasksClip) {
  Open(480, 800);
  Solid(canvasObject, "under", 0, 0, 200, 200, {1, 0, 0, 1});
  auto& over = Solid(canvasObject, "over", 100, 100, 200, 200, {0, 0, 1, 1});
  auto& viewport = Box(canvasObject, "viewport", 300, 500, 100, 100);
  viewport.AddComponent<engine::RectMask>();
  // Placed relative to the viewport, this would cover x 250 to 450 and y 450 to 650. The mask
  // leaves x 300 to 400 and y 500 to 600, so the points at x = 280 and y = 620 would turn green
  // without it.
  Solid(viewport, "content", -50, -50, 200, 200, {0, 1, 0, 1});

  auto p = Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 150), kBlue, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 350, 550), kGreen, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 280, 550), kBlack, 0));
  EXPECT_TRUE(ColourNear(AtCanvas(p, 350, 620), kBlack, 0));

  // A lower draw order goes beneath siblings that come earlier, so at the overlap, x and y from
  // 100 to 200, red must now win.
  over.gameObject().drawOrder = -1;
  p = Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 150, 150), kRed, 0));
}

TEST_F(RenderTest, LetterboxKeepsTheCanvasProportionsOnATallScreen) {
  Open(1080, 1920);
  Solid(canvasObject, "background", 0, 0, 480, 800, {1, 1, 1, 1});
  Solid(canvasObject, "red", 40, 600, 100, 100, {1, 0, 0, 1});

  auto p = Shot();
  ASSERT_EQ(p.width, 1080);
  ASSERT_EQ(p.height, 1920);
  // 2.25 pixels a unit: 1080 x 1800, with 60-pixel bars above and below.
  EXPECT_TRUE(ColourNear(p.At(540, 30), kBlack, 0));
  EXPECT_TRUE(ColourNear(p.At(540, 1890), kBlack, 0));
  EXPECT_TRUE(ColourNear(p.At(540, 61), 0xFFFFFF, 0));
  EXPECT_TRUE(ColourNear(p.At(540, 1858), 0xFFFFFF, 0));
  EXPECT_TRUE(ColourNear(p.At(2, 960), 0xFFFFFF, 0));

  // The red square stays square: 225 pixels on each side.
  int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
  // Row 397 crosses the middle of the square, whose rows run from 60 + 100 * 2.25 = 285 to 510.
  // The first red column is kept in x0 and the last in x1; column 202 does the same for the rows.
  for (int x = 0; x < p.width; ++x) {
    if (p.At(x, 397) == kRed) x1 = x, x0 = x0 < 0 ? x : x0;
  }
  for (int y = 0; y < p.height; ++y) {
    if (p.At(202, y) == kRed) y1 = y, y0 = y0 < 0 ? y : y0;
  }
  EXPECT_NEAR(x0, 90, 1);
  EXPECT_NEAR(x1 - x0 + 1, 225, 1);
  EXPECT_NEAR(y0, 60 + 225, 1);
  EXPECT_NEAR(y1 - y0 + 1, 225, 1);
}

TEST_F(RenderTest, APortraitWindowWithinTheShapesIsFilledToItsEdgesWithASafeAreaInside) {
  auto o = Options(720, 1600);
  // 720 / 1600 = 0.45 lies between 2 / 5 = 0.4 and 3 / 4 = 0.75, so the screen takes the whole
  // window and no bars are added.
  o.narrowestScreen = {2, 5};
  o.widestScreen = {3, 4};
  o.safeAreaInsets = {0, 90, 0, 48};
  Open(o);
  EXPECT_EQ(Screen::width, 720);
  EXPECT_EQ(Screen::height, 1600);
  // The insets of 90 and 48 leave 1600 - 90 - 48 = 1462 rows, and the area starts at 48, the inset
  // at the bottom.
  EXPECT_EQ(Screen::safeArea, (engine::Rect{0, 48, 720, 1462}));
  // A canvas that fits the 480 x 800 reference into the safe area, a background over all of it
  // and a red square at its top-left corner.
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
  // The width limits it here: 1.5 pixels a unit, the safe area 974 units tall.
  float k = 1.5f;
  // The canvas still covers the whole screen, not just the safe area: 1600 / 1.5 is about 1066.7
  // units tall, and the background needs that full size to reach the edges.
  engine::Vec2 size = canvas->size();
  EXPECT_NEAR(size.y, 1600.0f / k, 0.01f);
  Solid(canvasObject, "background", 0, 0, size.x, size.y, {1, 1, 1, 1});
  Solid(canvasObject, "red", 0, size.y - 50, 50, 50, {1, 0, 0, 1});
  auto p = Shot();
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 1600);
  for (auto [x, y] :
       {std::pair{360, 1}, std::pair{360, 1598}, std::pair{1, 800}, std::pair{718, 800}})
    EXPECT_TRUE(ColourNear(p.At(x, y), 0xFFFFFF, 0)) << x << "," << y << ": no bar";
  EXPECT_TRUE(ColourNear(p.At(2, 2), kRed, 0));
  // The square is 50 * 1.5 = 75 pixels wide, so pixel 72 is just inside its far corner.
  EXPECT_TRUE(ColourNear(p.At(static_cast<int>(48 * k), static_cast<int>(48 * k)), kRed, 0));

  // Dragged wider than 3:4, the window shows a 3:4 screen between bars.
  host->ResizeWindow(1600, 900);
  EXPECT_EQ(Screen::width, 675);
  EXPECT_EQ(Screen::height, 900);
  // 900 * 3 / 4 = 675 columns leave 1600 - 675 = 925 for the bars; half of that is 462.5, and the
  // box starts at the whole pixel 462.
  EXPECT_EQ(host->CanvasBox().x, 462);
}

TEST_F(RenderTest, LetterboxOnAWideWindowPutsBarsAtTheSides) {
  Open(1000, 800);
  Solid(canvasObject, "background", 0, 0, 480, 800, {1, 1, 1, 1});
  auto p = Shot();
  // At one pixel a unit the canvas is 480 wide and the bars are (1000 - 480) / 2 = 260 each. The
  // samples are the last bar column and the first canvas column on the left, then the same pair on
  // the right.
  EXPECT_TRUE(ColourNear(p.At(259, 400), kBlack, 0));
  EXPECT_TRUE(ColourNear(p.At(260, 400), 0xFFFFFF, 0));
  EXPECT_TRUE(ColourNear(p.At(739, 400), 0xFFFFFF, 0));
  EXPECT_TRUE(ColourNear(p.At(740, 400), kBlack, 0));
}

TEST_F(RenderTest, TextDrawsInsideItsRectangleInItsColour) {
  Open(480, 800);
  auto& text = Box(canvasObject, "label", 40, 300, 400, 100).AddComponent<engine::Text>();
  text.text = "Brisquel";
  text.fontSize = 48;
  text.alignment = engine::Text::Alignment::MiddleCenter;
  text.color = {1, 1, 1, 1};

  // Counts the pixels that satisfy the predicate; the right and bottom limits are excluded, so
  // neighbouring areas never count a pixel twice.
  auto count = [](const engine::sdl::Picture& p, int x0, int y0, int x1, int y1, auto pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += pred(p.At(x, y)) ? 1 : 0;
    }
    return n;
  };
  auto lit = [](std::uint32_t c) { return c != kBlack; };
  auto p = Shot();
  // Canvas rows 300..400 are picture rows 400..500.
  int inside = count(p, 40, 400, 440, 500, lit);
  // Guards the checks that follow: with no ink at all, the empty margins would pass and the
  // division for the centring would have no meaning.
  EXPECT_GT(inside, 500);
  EXPECT_EQ(count(p, 0, 0, 480, 390, lit), 0);
  EXPECT_EQ(count(p, 0, 510, 480, 800, lit), 0);
  // Centred: about as much ink left of the middle as right of it.
  int left = count(p, 40, 400, 240, 500, lit);
  EXPECT_NEAR(static_cast<double>(left) / inside, 0.5, 0.15);

  text.color = {1, 0, 0, 1};
  p = Shot();
  // Red text has no green in it, so any green left would come from the white drawing.
  EXPECT_EQ(count(p, 40, 400, 440, 500, [](std::uint32_t c) { return sdltest::Green(c) > 0; }), 0);
  // Same ink, give or take the faintest edge pixels that round to black in red.
  EXPECT_NEAR(count(p, 40, 400, 440, 500, lit), inside, inside / 50);
}

TEST_F(RenderTest, AlignmentPlacesTheTextInTheRectangle) {
  Open(480, 800);
  auto& text = Box(canvasObject, "label", 0, 0, 480, 800).AddComponent<engine::Text>();
  text.text = "Ab";
  text.fontSize = 40;
  text.color = {1, 1, 1, 1};
  struct Case {
    engine::Text::Alignment alignment;
    int column;  // 0 left, 1 middle, 2 right third of the picture
    int row;     // 0 top, 1 middle, 2 bottom third
  };
  using A = engine::Text::Alignment;
  // One text object is moved through all five alignments, so a layout left over from the previous
  // alignment would show up as ink in the wrong cell.
  for (Case c : {Case{A::UpperLeft, 0, 0}, Case{A::MiddleCenter, 1, 1}, Case{A::LowerRight, 2, 2},
                 Case{A::UpperRight, 2, 0}, Case{A::LowerLeft, 0, 2}}) {
    text.alignment = c.alignment;
    auto p = Shot();
    // Starts at zero for every alignment. The integer division sorts pixels into thirds: row 266
    // gives 798 / 800 = 0 and row 267 gives 801 / 800 = 1.
    int lit[3][3] = {};
    for (int y = 0; y < 800; ++y) {
      for (int x = 0; x < 480; ++x) {
        if (p.At(x, y) != kBlack) ++lit[y * 3 / 800][x * 3 / 480];
      }
    }
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        if (r == c.row && col == c.column) {
          EXPECT_GT(lit[r][col], 50) << static_cast<int>(c.alignment);
        } else {
          EXPECT_EQ(lit[r][col], 0) << static_cast<int>(c.alignment) << " " << r << "," << col;
        }
      }
    }
  }
}

TEST_F(RenderTest, TextTexturesAreKeptByContentNotColour) {
  Open(480, 800);
  auto& text = Box(canvasObject, "label", 0, 0, 480, 100).AddComponent<engine::Text>();
  text.text = "12";
  Shot();
  EXPECT_EQ(host->renderer().cachedTexts(), 1u);
  // A new colour must reuse the cached texture, so the count stays at one.
  text.color = {1, 0, 0, 1};
  Shot();
  EXPECT_EQ(host->renderer().cachedTexts(), 1u);
  // A counter that changes every frame leaves its old textures behind only for a while.
  for (int i = 0; i < 200; ++i) {
    text.text = std::to_string(i);
    Shot();
  }
  // Every frame here adds one new text. Those from the last kTextKeepFrames frames may still be
  // held, plus the current one.
  EXPECT_LE(host->renderer().cachedTexts(), engine::sdl::SdlRenderer::kTextKeepFrames + 1);
}

TEST_F(RenderTest, ATextWhoseTextureWasCrowdedOutDrawsAgainWhenShown) {
  Open(480, 800);
  auto& text = Box(canvasObject, "label", 0, 700, 480, 100).AddComponent<engine::Text>();
  text.text = "Brisquel";
  text.fontSize = 40;
  auto first = Shot();
  // Hidden for a frame in which more texts than the cache keeps are drawn: its texture goes.
  text.gameObject().SetActive(false);
  // A common parent lets the whole crowd be hidden in one call. The label is inactive while they
  // are drawn, so its texture is not in use and can be the one pushed out.
  auto& crowd = Box(canvasObject, "crowd", 0, 0, 480, 600);
  for (std::size_t i = 0; i < engine::sdl::SdlRenderer::kMaxTexts; ++i) {
    Box(crowd, "n", 0, 0, 40, 20).AddComponent<engine::Text>().text = std::to_string(i);
  }
  Shot();
  crowd.SetActive(false);
  text.gameObject().SetActive(true);
  auto again = Shot();
  int lit = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 480; ++x) {
      // The label's box, y 700 to 800, is picture rows 0 to 99. The text must come out identical,
      // since its content and place are unchanged.
      ASSERT_EQ(again.At(x, y), first.At(x, y)) << x << "," << y;
      lit += first.At(x, y) != kBlack;
    }
  }
  // Two empty pictures would also be equal, so the first one must really have shown the text.
  EXPECT_GT(lit, 100);
}

TEST_F(RenderTest, SpriteTexturesLiveAsLongAsTheirSprites) {
  Open(480, 800);
  // The resource roots are shared by the whole process. They point at the temporary directory for
  // this test and are cleared at its end, so that later tests do not look there.
  engine::Resources::SetRoots({dir.path});
  std::filesystem::create_directories(dir.path / "Sprites");
  auto file = dir.path / "Sprites" / "quad.png";
  std::filesystem::copy_file(quadFile, file);
  auto& image = Box(canvasObject, "quad", 0, 0, 100, 100).AddComponent<Image>();
  image.sprite = engine::Resources::LoadSprite("Sprites/quad");
  ASSERT_TRUE(image.sprite);
  ASSERT_EQ(image.sprite->file, file);
  EXPECT_TRUE(ColourNear(AtCanvas(Shot(), 25, 25), kYellow, 8));
  // A reference, so every later question sees the cache as it is after the latest frame.
  const auto& textures = host->renderer().sprites();
  EXPECT_TRUE(textures.Holds(file.string()));

  // The resource cache lets go while the image still holds the sprite: it is still drawn.
  engine::Resources::Unload("Sprites/quad");
  EXPECT_TRUE(ColourNear(AtCanvas(Shot(), 25, 25), kYellow, 8));
  EXPECT_TRUE(textures.Holds(file.string()));

  // Nobody holds it any more: the next frame frees the texture.
  image.sprite.reset();
  // Dropping the last sprite does not free the texture at once; the check happens while a frame is
  // drawn, so one has to be drawn before asking.
  Shot();
  EXPECT_FALSE(textures.Holds(file.string()));
  EXPECT_EQ(textures.size(), 0u);
  engine::Resources::Clear();
  engine::Resources::SetRoots({});
}

TEST_F(RenderTest, PicturesOffScreenForLongAreFreedAndComeBackWhenShown) {
  // A long session shows many pictures now and then; those off screen for long must not pile up,
  // while one that stays on screen unchanged (never repainted) is kept.
  Open(480, 800);
  auto other = dir.path / "other.png";
  WriteQuadrants(other, 32);
  auto& shown = Box(canvasObject, "shown", 0, 0, 100, 100).AddComponent<Image>();
  shown.sprite = SpriteFor(quadFile, 64, 64);
  auto& hidden = Box(canvasObject, "hidden", 200, 0, 100, 100).AddComponent<Image>();
  hidden.sprite = SpriteFor(other, 32, 32);
  const auto& textures = host->renderer().sprites();
  // Draw is used instead of Shot because only the kept frame leaves unchanged pictures unpainted,
  // and that is the case in which a visible picture could be taken for an idle one.
  host->Draw(scene);
  ASSERT_TRUE(textures.Holds(other.string()));

  hidden.gameObject().SetActive(false);
  auto frames = static_cast<int>(engine::sdl::TextureCache::kIdleFrames);
  // Exactly the permitted number of idle frames: the hidden picture must still be held after them,
  // and the two frames that follow take it past the limit.
  for (int i = 0; i < frames; ++i) host->Draw(scene);
  EXPECT_TRUE(textures.Holds(other.string()));
  host->Draw(scene);
  host->Draw(scene);
  EXPECT_FALSE(textures.Holds(other.string()));
  EXPECT_TRUE(textures.Holds(quadFile.string()));

  hidden.gameObject().SetActive(true);
  host->Draw(scene);
  auto kept = host->ReadFrame();
  ASSERT_TRUE(kept.has_value());
  // Both pictures are sampled in their lower-left quadrant, the hidden one at x 200 to 300 and the
  // unchanged one at x 0 to 100.
  EXPECT_TRUE(ColourNear(AtCanvas(*kept, 225, 25), kYellow, 8));
  EXPECT_TRUE(ColourNear(AtCanvas(*kept, 25, 25), kYellow, 8));
  EXPECT_TRUE(textures.Holds(other.string()));
}

TEST_F(RenderTest, ASpriteWhoseFileDoesNotLoadIsLoggedOnceAndDrawsNothing) {
  Open(480, 800);
  // Has to be in place before the first picture, as that is when loading is tried and the error
  // logged. The second picture shows that the failure is remembered and not reported again.
  engine::LogCapture log;
  auto& image = Box(canvasObject, "broken", 0, 0, 100, 100).AddComponent<Image>();
  image.sprite = SpriteFor(dir.path / "missing.png", 8, 8);
  auto p = Shot();
  Shot();
  EXPECT_TRUE(ColourNear(AtCanvas(p, 50, 50), kBlack, 0));
  int errors = 0;
  for (auto& line : log.All()) errors += line.level == engine::Log::Level::Error ? 1 : 0;
  EXPECT_EQ(errors, 1);
}

TEST_F(RenderTest, CaptureWritesThePictureAsPngAtAnySize) {
  Open(480, 800);
  Solid(canvasObject, "red", 40, 600, 100, 100, {1, 0, 0, 1});
  auto file = dir.path / "shot.png";
  ASSERT_TRUE(host->Capture(scene, file));
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  // SDL's RGB888 uses four bytes a pixel with one unused, which is why the reader below steps by x
  // * 4 and masks with 0xFFFFFF. Rows are stepped by pitch, since they may be padded.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  // Freed before the conversion is checked, so the loaded surface is released even when the
  // assertion ends the test.
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 480);
  EXPECT_EQ(rgb->h, 800);
  auto pixel = [&](int x, int y) {
    return *reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rgb->pixels) +
                                             y * rgb->pitch + x * 4) &
           0xFFFFFFu;
  };
  // Row 150 is canvas height 650, the middle of the red square.
  EXPECT_EQ(pixel(90, 150), kRed);
  EXPECT_EQ(pixel(10, 10), kBlack);
  SDL_FreeSurface(rgb);
  // Written aside and renamed into place: no half-written file is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
  }

  // Three times the size puts the same point at (270, 450). Column 100 is canvas x 33, left of the
  // square's edge at 40.
  auto big = Shot(3);
  EXPECT_EQ(big.width, 1440);
  EXPECT_EQ(big.height, 2400);
  EXPECT_EQ(big.At(270, 450), kRed);
  EXPECT_EQ(big.At(100, 450), kBlack);

  // Started only now, so the captures that succeeded are not counted: the failed one must return
  // false and log a single line.
  engine::LogCapture log;
  EXPECT_FALSE(host->Capture(scene, dir.path / "no" / "such" / "folder" / "shot.png"));
  EXPECT_EQ(log.All().size(), 1u);
}

}  // namespace

// The window keeps its picture between frames and repaints only what changed: after every kind
// of change the kept picture must be the one a full repaint gives, and a frame in which nothing
// changed repaints nothing.
TEST_F(RenderTest, KeptFramesMatchAFullRepaintAfterEveryChange) {
  Open(480, 800);
  Solid(canvasObject, "background", 0, 0, 480, 800, {0.2f, 0.3f, 0.4f, 1});
  auto& quad = Box(canvasObject, "quad", 40, 500, 64, 64).AddComponent<Image>();
  quad.sprite = SpriteFor(quadFile, 64, 64);
  auto& barObject = Box(canvasObject, "bar", 140, 290, 200, 20);
  engine::RectTransform::Of(barObject).pivot = {0.5f, 0.5f};
  engine::RectTransform::Of(barObject).anchoredPosition = {240, 300};
  barObject.localRotation = 30.0f;
  auto& bar = barObject.AddComponent<Image>();
  bar.sprite = SpriteFor(whiteFile, 8, 8);
  bar.color = {1, 0, 0, 1};
  // Half transparent and lying across the bar, so repainting part of this area must first restore
  // what is beneath; blending the veil over its own earlier result would give a different colour.
  auto& veil = Solid(canvasObject, "veil", 20, 250, 300, 150, {0, 1, 0, 0.5f});
  auto& label = Box(canvasObject, "label", 40, 650, 400, 80).AddComponent<engine::Text>();
  label.text = "Brisquel";
  label.fontSize = 40;
  label.color = {1, 1, 1, 1};
  auto& viewport = Box(canvasObject, "viewport", 300, 450, 120, 120);
  viewport.AddComponent<engine::RectMask>();
  auto& content = Solid(viewport, "content", -40, -40, 100, 100, {1, 1, 0, 1});

  // The kept frame is updated and read before Shot draws the whole scene afresh. Any exact
  // difference means that an area was left unpainted or painted wrongly, and the step's name tells
  // after which change.
  auto sameAsFullRepaint = [&](const char* step) {
    host->Draw(scene);
    auto kept = host->ReadFrame();
    ASSERT_TRUE(kept.has_value()) << step;
    auto fresh = Shot();
    ASSERT_EQ(kept->width, fresh.width) << step;
    ASSERT_EQ(kept->height, fresh.height) << step;
    for (int y = 0; y < fresh.height; ++y) {
      for (int x = 0; x < fresh.width; ++x) {
        ASSERT_EQ(kept->At(x, y), fresh.At(x, y)) << step << " at " << x << "," << y;
      }
    }
  };
  auto repainted = [&] { return host->renderer().repaintedPixels(); };

  sameAsFullRepaint("first frame");
  double before = repainted();
  sameAsFullRepaint("nothing changed");
  // Neither the unchanged frame nor the full picture taken for comparison may add to the count.
  EXPECT_EQ(repainted(), before);

  engine::RectTransform::Of(quad.gameObject()).anchoredPosition = {77, 489};
  sameAsFullRepaint("moved");
  // The old and new places of the quad are 64 x 64 each, 8192 pixels at most, well under the limit
  // of 19,200. A full repaint would be 384,000.
  EXPECT_LT(repainted() - before, 0.05 * 480 * 800);

  veil.color.a = 0.2f;
  sameAsFullRepaint("faded");
  barObject.localRotation = 75.0f;
  sameAsFullRepaint("turned");
  // This also puts it below the opaque background, so it vanishes from the picture and its whole
  // former area needs repainting.
  veil.gameObject().drawOrder = -1;
  sameAsFullRepaint("moved under the others");
  label.text = "Ludo";
  sameAsFullRepaint("text changed");
  // The content now covers y 480 to 580 and the mask ends at 570, so the repainted area has to be
  // clipped as well.
  engine::RectTransform::Of(content.gameObject()).anchoredPosition = {10, 30};
  sameAsFullRepaint("scrolled inside the mask");
  quad.sprite = SpriteFor(whiteFile, 8, 8);
  sameAsFullRepaint("other sprite");
  quad.gameObject().SetActive(false);
  sameAsFullRepaint("hidden");
  label.color.a = 0.0f;
  sameAsFullRepaint("faded out");

  // The canvas keeps its scale but moves 60 pixels to the right between new side bars, so nothing
  // of the old frame can stay as it was.
  host->ResizeWindow(600, 800);
  sameAsFullRepaint("window resized");
  host->renderer().Invalidate();
  sameAsFullRepaint("frame lost");
}

// The software renderer's window keeps the last frame, and a frame sends it only the areas that
// changed: what the window holds must still be the whole kept frame, after changes, a capture
// drawn over it and a resize.
TEST_F(RenderTest, TheWindowHoldsTheKeptFrameWhenOnlyChangesAreSent) {
  Open(480, 800);
  Solid(canvasObject, "background", 0, 0, 480, 800, {0.2f, 0.3f, 0.4f, 1});
  auto& quad = Box(canvasObject, "quad", 40, 500, 64, 64).AddComponent<Image>();
  quad.sprite = SpriteFor(quadFile, 64, 64);
  auto& veil = Solid(canvasObject, "veil", 20, 250, 300, 150, {0, 1, 0, 0.5f});
  // Compares what the window shows with the kept frame, not with a fresh picture: this concerns
  // the sending of changes, while the painting itself is checked by the previous test.
  auto windowHoldsTheFrame = [&](const char* step) {
    host->Draw(scene);
    auto kept = host->ReadFrame();
    auto shown = host->ReadWindow();
    ASSERT_TRUE(kept && shown) << step;
    ASSERT_EQ(shown->width, kept->width) << step;
    ASSERT_EQ(shown->height, kept->height) << step;
    for (int y = 0; y < kept->height; ++y) {
      for (int x = 0; x < kept->width; ++x) {
        ASSERT_EQ(shown->At(x, y), kept->At(x, y)) << step << " at " << x << "," << y;
      }
    }
  };
  windowHoldsTheFrame("first frame");
  double before = host->renderer().repaintedPixels();
  engine::RectTransform::Of(quad.gameObject()).anchoredPosition = {300, 600};
  windowHoldsTheFrame("moved");
  // Two places of 4096 pixels are far below the limit of 38,400, so this step really does go
  // through a partial update.
  EXPECT_LT(host->renderer().repaintedPixels() - before, 0.1 * 480 * 800);
  veil.color = {1, 0, 0, 0.7f};
  windowHoldsTheFrame("recoloured");
  // Captures at double and at normal size draw with the same renderer between two window frames.
  // The small move after them must still leave the rest of the window intact.
  Shot(2);
  Shot();
  engine::RectTransform::Of(quad.gameObject()).anchoredPosition = {100, 100};
  windowHoldsTheFrame("moved after captures");
  windowHoldsTheFrame("nothing changed");
  host->ResizeWindow(600, 800);
  windowHoldsTheFrame("window resized");
  // A partial change right after the resize: the areas sent must be placed by the new window size,
  // not by the old one.
  veil.gameObject().SetActive(false);
  windowHoldsTheFrame("hidden after the resize");
}
