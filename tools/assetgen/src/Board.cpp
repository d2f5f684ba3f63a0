// The thirty boards, drawn on the shared cell grid, with their small pictures and thumbnails.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Art.h"
#include "BoardGrid.h"
#include "Catalogue.h"

namespace assetgen {

namespace {

// Twice the board's drawn size on the 480 x 800 reference canvas (440 units), and twice the
// shop's 56-unit picture of the board in use.
constexpr int kBoardPixels = 880;
constexpr int kSmallBoardPixels = 112;

// Wood, Marble, Felt, Paper and Linen are computed pixel by pixel in SurfaceTexture. The rest make
// it return null and are drawn as shapes by PatternSurface, where Plain gets just the gradient.
enum class Surface { Plain, Wood, Linen, Marble, Felt, Paper, Stripes, Dots, Night, Checks, Waves };
enum class Frame { Wood, Metal, Gold, Plain, Double };
enum class Field { Circle, Square, Ring, Hex };
enum class Track { None, Line, Band, Dots };
enum class Centre { Wedges, Star, Diamond, Rosette };
enum class Tone { Vivid, Pastel, Deep };

// Colours are 0xRRGGBB numbers. The table in Styles fills this by position, so a member that is
// added or moved shifts the values in all thirty rows. Rows with Track::None pass 0 as trackColor,
// which is not read in that case.
struct BoardStyle {
  Surface surface;
  uint32_t bg1, bg2;
  Frame frame;
  uint32_t frameColor;
  Field field;
  uint32_t fieldColor, rim;
  Track track;
  uint32_t trackColor;
  Centre centre;
  Tone tone;
};

// Row n - 1 holds design n, so reordering rows changes which picture a design number gets. The
// local static is built on first use, and C++ guarantees a single construction even when several
// worker threads arrive together.
const std::array<BoardStyle, 30>& Styles() {
  using S = Surface;
  using F = Frame;
  using D = Field;
  using T = Track;
  using C = Centre;
  using N = Tone;
  static const std::array<BoardStyle, 30> styles = {{
      {S::Paper, 0xFBF3DF, 0xF0DFBA, F::Wood, 0x8B5A2B, D::Circle, 0xFFFFFF, 0xB89A6A, T::Line,
       0xC9B48A, C::Wedges, N::Vivid},
      {S::Wood, 0xDDA86E, 0xC98B4E, F::Wood, 0x5C3A1E, D::Circle, 0xFFF8EC, 0x8A5A2E, T::None, 0,
       C::Star, N::Vivid},
      {S::Felt, 0x2F8552, 0x1C5A36, F::Wood, 0x6B3F1F, D::Circle, 0xF5F1E6, 0x1B4A2C, T::Dots,
       0xE8F5E9, C::Rosette, N::Vivid},
      {S::Night, 0x1E2850, 0x0B1028, F::Metal, 0xB8C2D6, D::Ring, 0x2A3566, 0x9FB3FF, T::Line,
       0x3C4A85, C::Star, N::Vivid},
      {S::Marble, 0xF4F4F6, 0xDADDE3, F::Gold, 0xD4A537, D::Square, 0xFFFFFF, 0xB7BCC6, T::None, 0,
       C::Diamond, N::Vivid},
      {S::Waves, 0x5BC8F5, 0x1E88D6, F::Plain, 0x0D5EA6, D::Circle, 0xF0FAFF, 0x4A90C2, T::Band,
       0xB9E6FA, C::Wedges, N::Vivid},
      {S::Stripes, 0xFFE6F1, 0xFFD2E6, F::Plain, 0xE0407E, D::Circle, 0xFFFFFF, 0xE8A0BE, T::Dots,
       0xF48FB1, C::Rosette, N::Pastel},
      {S::Linen, 0xEEECE6, 0xDEDBD2, F::Double, 0x37474F, D::Square, 0xFFFFFF, 0x9AA5AC, T::Line,
       0xB0BEC5, C::Diamond, N::Vivid},
      {S::Checks, 0xFFF4E2, 0xFFE3BD, F::Wood, 0x7A4A22, D::Circle, 0xFFFFFF, 0xC79A64, T::Band,
       0xFFD08A, C::Wedges, N::Vivid},
      {S::Paper, 0xF6DDAE, 0xE5B77C, F::Plain, 0xA0522D, D::Hex, 0xFFF5E2, 0xB9844C, T::Line,
       0xC98D4B, C::Star, N::Deep},
      {S::Wood, 0x7A4C2C, 0x5A341C, F::Gold, 0xD9AE48, D::Circle, 0xF7E7CE, 0x4A2A12, T::None, 0,
       C::Wedges, N::Deep},
      {S::Felt, 0x3D4F59, 0x263238, F::Metal, 0xA7B4BE, D::Square, 0xEDF1F3, 0x1E282E, T::Band,
       0x4E616C, C::Diamond, N::Vivid},
      {S::Dots, 0xE2F8F0, 0xBDEBD9, F::Plain, 0x22A393, D::Circle, 0xFFFFFF, 0x7CC9BC, T::Line,
       0x86D0C4, C::Rosette, N::Pastel},
      {S::Felt, 0x553487, 0x2E1A52, F::Gold, 0xE0B54A, D::Ring, 0x6C4AA3, 0xF2CC60, T::Dots,
       0xE0B54A, C::Star, N::Vivid},
      {S::Paper, 0xFFF9DA, 0xFFE58A, F::Plain, 0xEF7C12, D::Circle, 0xFFFFFF, 0xE6B44A, T::Band,
       0xFFE08A, C::Wedges, N::Vivid},
      {S::Plain, 0xE6F3FD, 0xB8DAF8, F::Double, 0x1565C0, D::Hex, 0xFFFFFF, 0x7FAEDB, T::Line,
       0x90C4F2, C::Diamond, N::Vivid},
      {S::Wood, 0xB0643A, 0x8A4424, F::Wood, 0x4E2A14, D::Square, 0xFFF3E6, 0x6E3A1C, T::Dots,
       0xFFE0C0, C::Rosette, N::Vivid},
      {S::Checks, 0x2A2D35, 0x22242A, F::Metal, 0x9AA3B5, D::Circle, 0x3B404C, 0x8A93A6, T::Line,
       0x4E5468, C::Star, N::Vivid},
      {S::Linen, 0xF0EAF8, 0xDCD0EE, F::Plain, 0x7E57C2, D::Circle, 0xFFFFFF, 0xB39DDB, T::Band,
       0xD9CCF0, C::Wedges, N::Pastel},
      {S::Marble, 0xFDEDEA, 0xF2D4CE, F::Gold, 0xE0A890, D::Ring, 0xFFFFFF, 0xE29C8C, T::Line,
       0xF0BFB3, C::Rosette, N::Pastel},
      {S::Dots, 0x2F5F35, 0x1C3E20, F::Wood, 0x5A3A1C, D::Hex, 0xEAF6EA, 0x1F4A24, T::Band,
       0x417E47, C::Star, N::Vivid},
      {S::Marble, 0xEAF6FB, 0xC9E4F0, F::Metal, 0xBFD0DC, D::Hex, 0xFFFFFF, 0x8EC2E6, T::Dots,
       0x9AD4F0, C::Diamond, N::Vivid},
      {S::Stripes, 0xFFF1DB, 0xFFE2B8, F::Plain, 0x00897B, D::Circle, 0xFFFFFF, 0xE5A06C, T::Line,
       0xFF9A73, C::Wedges, N::Vivid},
      {S::Checks, 0xEDF1D6, 0xDCE5BE, F::Wood, 0x6D4C2E, D::Square, 0xFFFFFF, 0x9CA77A, T::None, 0,
       C::Diamond, N::Vivid},
      {S::Waves, 0x1450B0, 0x06245E, F::Gold, 0xD9AE48, D::Circle, 0x1F3F86, 0x7CC0FF, T::Line,
       0x3566B8, C::Star, N::Vivid},
      {S::Paper, 0xE58A6E, 0xC8603F, F::Plain, 0x7A2E1F, D::Circle, 0xFFF4EA, 0x9A4A34, T::Band,
       0xF3B09C, C::Rosette, N::Deep},
      {S::Dots, 0xFFE6F2, 0xFFCCE5, F::Double, 0xAD1457, D::Circle, 0xFFFFFF, 0xE59AC0, T::Band,
       0xF9C3DA, C::Wedges, N::Pastel},
      {S::Linen, 0xD5DDE1, 0xB4C1C8, F::Metal, 0x8FA0AA, D::Ring, 0xF1F4F6, 0x5E7784, T::Line,
       0x95A8B2, C::Star, N::Vivid},
      {S::Felt, 0x222222, 0x0C0C0C, F::Gold, 0xE2B84C, D::Circle, 0x2C2C2C, 0xE2B84C, T::Dots,
       0xE2B84C, C::Diamond, N::Deep},
      {S::Paper, 0xF2F9E8, 0xD8EBC2, F::Wood, 0x8D6E63, D::Circle, 0xFFFFFF, 0x9CCB6C, T::Line,
       0xB5DA8C, C::Rosette, N::Vivid},
  }};
  return styles;
}

// Judges by the weighted brightness of bg1 alone. The felt green 0x2F8552 gives 0.184 * 0.3 +
// 0.522 * 0.59 + 0.322 * 0.11 = 0.398, just under the limit, so it counts as dark. The answer
// picks the pattern ink and the strength of the field shadows.
bool Dark(const BoardStyle& s) {
  Rgb c = Hex(s.bg1);
  return c.r * 0.3 + c.g * 0.59 + c.b * 0.11 < 0.4;
}

// Corner zones, lanes, fields and the centre piece take their seat colours from here, which keeps
// one tone across the board. Vivid passes the palette through unchanged, and Deep keeps the light
// shade as it is.
SeatPalette Tinted(const BoardStyle& s, int seat) {
  SeatPalette p = Seat(seat);
  if (s.tone == Tone::Pastel)
    return {Lighten(p.base, 0.25), Lighten(p.light, 0.2), Lighten(p.dark, 0.15)};
  if (s.tone == Tone::Deep) return {Darken(p.base, 0.15), p.light, Darken(p.dark, 0.2)};
  return p;
}

// Converts a grid cell to drawing units, where one cell is 1 wide: cell (0, 10) has its centre at
// (0.5, 10.5).
Pt CellCentre(Cell k) {
  return {k.c + 0.5, k.r + 0.5};
}

// Board-wide material texture, drawn once at the device resolution it will be shown at.
std::unique_ptr<Canvas> SurfaceTexture(const BoardStyle& s, int px, uint32_t seed) {
  Rgb a = Hex(s.bg1), b = Hex(s.bg2);
  // Pixel positions are mapped to a 600-unit square before any noise is sampled, so the grain has
  // the same layout at any texture size. For px = 528, k is about 1.136.
  double k = 600.0 / px;
  switch (s.surface) {
    case Surface::Wood:
      return std::make_unique<Canvas>(PixelTexture(px, px, [=](double x, double y) {
        x *= k;
        y *= k;
        // Planks are 100 units high, six down the board. Adding plank * 7 to the noise position
        // below moves each plank to another part of the noise, so the grain does not run on across
        // a seam.
        double plank = std::floor(y / 100.0);
        double warp = Fbm(x * 0.004 + plank * 7, y * 0.03, 4, seed) * 8.0;
        double ring = 0.5 + 0.5 * std::sin((y * 0.05 + warp) * 2.5);
        double fine = Fbm(x * 0.15, y * 0.01, 2, seed + 5);
        Rgb c = Mix(a, b, std::pow(ring, 2.0) * 0.6 + fine * 0.4);
        // The distance from the plank's middle runs from 0 to 50, so values above 49 mark one unit
        // on either side of a joint. At y = 99.5 it is 49.5 and the pixel is darkened.
        double seam = std::abs(std::fmod(y, 100.0) - 50.0);
        if (seam > 49.0) c = Darken(c, 0.25);
        // This noise depends on the plank number and not on x or y within it, so a plank gets one
        // even shade.
        return Mix(c, Darken(c, 0.08), ValueNoise(plank, 3, seed));
      }));
    case Surface::Marble:
      return std::make_unique<Canvas>(PixelTexture(px, px, [=](double x, double y) {
        x *= k;
        y *= k;
        double v = Fbm(x * 0.004, y * 0.004, 5, seed);
        double vein = std::abs(std::sin((x * 0.003 + y * 0.006 + v * 3.0) * kPi * 2));
        // The small exponent pushes nearly all values towards 1, the light colour: 0.5 becomes
        // about 0.91 and even 0.01 still gives 0.53. Just the narrow bands where the sine crosses
        // zero stay dark, and these form the veins.
        return Mix(Darken(b, 0.2), a, std::pow(vein, 0.14));
      }));
    case Surface::Felt:
    case Surface::Paper:
    case Surface::Linen:
      return std::make_unique<Canvas>(PixelTexture(px, px, [=](double x, double y) {
        x *= k;
        y *= k;
        double u = x / 600.0 - 0.5, v = y / 600.0 - 0.5;
        // Blends from bg1 in the middle to bg2 at the edges. The middle of a side gives 0.25 * 2.2
        // = 0.55, while a corner gives 0.5 * 2.2 = 1.1 and is capped at 1.
        double vignette = std::min(1.0, (u * u + v * v) * 2.2);
        double n = Fbm(x * 0.05, y * 0.05, 3, seed) - 0.5;
        Rgb c = Mix(a, b, vignette);
        // Linen halves the noise and adds a thread pattern from two crossed sines. The weave value
        // stays between 0 and 1, so it shifts n by at most 0.175 either way.
        if (s.surface == Surface::Linen) {
          double weave = 0.5 + 0.25 * std::sin(x * 1.9) + 0.25 * std::sin(y * 1.9);
          n = n * 0.5 + (weave - 0.5) * 0.35;
        }
        double amount = s.surface == Surface::Felt ? 0.22 : 0.12;
        // The sign of n picks the direction, and negating it in the second branch keeps the amount
        // passed to Darken positive.
        return n > 0 ? Lighten(c, n * amount) : Darken(c, -n * amount);
      }));
    // Null tells Board to call PatternSurface instead.
    default:
      return nullptr;
  }
}

// Works in cell units and paints without a bound of its own, so the caller must have set the scale
// and the clip to the board's inner area first.
void PatternSurface(cairo_t* cr, const BoardStyle& s) {
  Rgb a = Hex(s.bg1), b = Hex(s.bg2);
  // The radius of 8 reaches past the corners, which lie 5.5 * 1.414 = 7.78 from the centre, so the
  // gradient ends just outside the board.
  SourceRadial(cr, 5.5, 5.5, 0, 5.5, 5.5, 8.0, {{0, a}, {1, b}});
  cairo_paint(cr);
  Rgb ink = Dark(s) ? Rgb{1, 1, 1, 0.07} : Alpha(Darken(b, 0.25), 0.16);
  SetColor(cr, ink);
  switch (s.surface) {
    case Surface::Stripes:
      // Stripes move 11 units right on their way down, so they must start 11 units left of the
      // board. Starting at 0 would leave the lower left half bare.
      for (int i = -11; i < 11; ++i) {
        PolygonPath(cr, {{i * 1.0, 0}, {i + 0.45, 0}, {i + 11.45, 11}, {i + 11.0, 11}});
      }
      cairo_fill(cr);
      break;
    case Surface::Dots:
      // Odd rows are shifted by 0.25, half the spacing, which staggers the dots.
      for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 22; ++x) Circle(cr, x * 0.5 + (y % 2) * 0.25, y * 0.5, 0.08);
      }
      cairo_fill(cr);
      break;
    case Surface::Checks:
      for (int y = 0; y < 22; ++y) {
        for (int x = (y % 2); x < 22; x += 2) cairo_rectangle(cr, x * 0.5, y * 0.5, 0.5, 0.5);
      }
      cairo_fill(cr);
      break;
    case Surface::Waves:
      cairo_set_line_width(cr, 0.07);
      // Replaces the ink chosen above: waves are white at the same strength on dark and light
      // boards.
      SetColor(cr, {1, 1, 1, 0.16});
      // Thirty rows 0.4 apart end at 11.6, below the lower edge. Adding the row number to the sine
      // shifts each wave by one radian against the one above.
      for (int row = 0; row < 30; ++row) {
        double y0 = row * 0.4;
        cairo_move_to(cr, 0, y0);
        // The limit is a little over 11 because repeated adding of 0.1 gathers rounding error,
        // which could otherwise drop the last point.
        for (double x = 0; x <= 11.01; x += 0.1)
          cairo_line_to(cr, x, y0 + 0.1 * std::sin(x * 3.0 + row));
        cairo_stroke(cr);
      }
      break;
    case Surface::Night: {
      // The fixed seed, with positions in cell units, puts the stars in the same places on the
      // large, small and thumbnail pictures.
      Rng rng(91);
      for (int i = 0; i < 170; ++i) {
        double x = rng.Uniform(0, 11), y = rng.Uniform(0, 11), r = rng.Uniform(0.01, 0.045);
        Circle(cr, x, y, r);
        // Stars are filled one at a time because each has its own opacity; a shared path would
        // give them a single one.
        SetColor(cr, {1, 1, 1, rng.Uniform(0.3, 0.9)});
        cairo_fill(cr);
      }
      break;
    }
    default:
      break;
  }
}

// Fills the whole 11 x 11 square. Board then paints the surface over it, inset by 0.11, so a
// narrow strip round the edge is what remains visible as the frame. The wood texture may be null
// and is used for Frame::Wood alone.
void FrameFill(cairo_t* cr, const BoardStyle& s, const Canvas* wood) {
  Rgb f = Hex(s.frameColor);
  // This path is consumed by the fill or clip in the chosen case, which is why the bevel below
  // builds the same outline again.
  RoundedRect(cr, 0, 0, 11, 11, 0.5);
  switch (s.frame) {
    case Frame::Metal:
      SourceLinear(cr, 0, 0, 11, 11,
                   {{0, Lighten(f, 0.6)},
                    {0.3, f},
                    {0.5, Lighten(f, 0.4)},
                    {0.75, Darken(f, 0.25)},
                    {1, Lighten(f, 0.2)}});
      cairo_fill(cr);
      break;
    case Frame::Gold:
      SourceLinear(cr, 0, 0, 11, 11,
                   {{0, Hex(0xFFF1B0)},
                    {0.25, f},
                    {0.5, Hex(0xFFE58A)},
                    {0.75, Darken(f, 0.3)},
                    {1, Lighten(f, 0.2)}});
      cairo_fill(cr);
      break;
    case Frame::Wood:
      cairo_save(cr);
      cairo_clip(cr);
      if (wood) PaintTexture(cr, *wood, 0, 0, 11, 11);
      // The frame colour at 55 percent lies over a neutral brown grain, so one set of wood colours
      // serves all wooden frames.
      SetColor(cr, Alpha(f, 0.55));
      cairo_paint(cr);
      cairo_restore(cr);
      break;
    // Plain and Double share this gradient; Board adds the extra line that sets Double apart.
    default:
      SourceLinear(cr, 0, 0, 0, 11, {{0, Lighten(f, 0.15)}, {1, Darken(f, 0.15)}});
      cairo_fill(cr);
      break;
  }
  auto outer = [](cairo_t* k) { RoundedRect(k, 0, 0, 11, 11, 0.5); };
  Bevel(cr, outer, 0.05, 0, 0, 11, 11, 0.7);
}

struct Rect {
  double x, y, w, h;
};

// A rectangle given in seat 1's corner, turned to the seat's corner.
Rect SeatRect(double x0, double y0, double x1, double y1, int seat) {
  Pt a{x0, y0}, b{x1, y1};
  // The turn (x, y) to (11 - y, x) matches RotateCell's (10 - r, c) for cell centres, so
  // rectangles and cells stay aligned. For seat 2, the corners (0.11, 7.14) and (3.86, 10.89)
  // become (3.86, 0.11) and (0.11, 3.86).
  for (int i = 1; i < seat; ++i) {
    a = {11 - a.y, a.x};
    b = {11 - b.y, b.x};
  }
  // Turning swaps which point is left or upper, so the rectangle is rebuilt from the smaller
  // coordinates and absolute differences.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

enum class Zone { Solid, Tinted, YardOnly, Striped };
enum class Decor { Star, Ring, Dots, Heart };

// The number is cast straight to the enum, so the 4 must match the count of enumerators and their
// order matters. Design 1 gives 7 % 4 = 3, Striped; design 4 gives (28 + 1) % 4 = 1, Tinted.
// Adding design / 4 shifts the cycle after every fourth design.
Zone ZoneOf(int design) {
  return static_cast<Zone>((design * 7 + design / 4) % 4);
}
// Four designs in a row get four different decorations, since 3 and 4 share no factor: designs 1
// to 4 give 0, 3, 2 and 1, which are Star, Heart, Dots and Ring.
Decor DecorOf(int design) {
  return static_cast<Decor>((design * 3 + 1) % 4);
}

void Decoration(cairo_t* cr, Decor decor, Pt c, Rgb color) {
  SetColor(cr, color);
  switch (decor) {
    case Decor::Star:
      RoundStarPath(cr, c.x, c.y, 1.0, 0.46, 5);
      cairo_fill(cr);
      break;
    case Decor::Ring:
      Circle(cr, c.x, c.y, 0.85);
      cairo_set_line_width(cr, 0.2);
      cairo_stroke(cr);
      Circle(cr, c.x, c.y, 0.35);
      cairo_fill(cr);
      break;
    case Decor::Dots:
      for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) Circle(cr, c.x + i * 0.55, c.y + j * 0.55, 0.17);
      }
      cairo_fill(cr);
      break;
    case Decor::Heart:
      HeartPath(cr, c.x, c.y, 1.7);
      cairo_fill(cr);
      break;
  }
}

// Seat 1's corner, turned to the seat: the base zone, the yard and its four holes.
void CornerZone(cairo_t* cr, const BoardStyle& s, int design, int seat) {
  SeatPalette p = Tinted(s, seat);
  const Zone style = ZoneOf(design);
  // Seat 1's zone runs flush with the board's inner edge on its two outer sides.
  Rect z = SeatRect(0.11, 7.14, 3.86, 10.89, seat);
  auto zone = [=](cairo_t* k) { RoundedRect(k, z.x, z.y, z.w, z.h, 0.45); };
  Rect y = SeatRect(0.11, 8.95, 2.05, 10.89, seat);
  auto yardBox = [=](cairo_t* k) { RoundedRect(k, y.x, y.y, y.w, y.h, 0.42); };
  // The zone is 3.75 by 3.75 and stays square when turned, so w also serves as its height below.
  const double x0 = z.x, y0 = z.y, w = z.w;
  if (style == Zone::Tinted || style == Zone::YardOnly) {
    zone(cr);
    SetColor(cr, Alpha(p.base, style == Zone::Tinted ? 0.22 : 0.12));
    cairo_fill(cr);
    RoundedRect(cr, z.x + 0.06, z.y + 0.06, z.w - 0.12, z.h - 0.12, 0.4);
    cairo_set_line_width(cr, 0.07);
    SetColor(cr, Alpha(p.base, 0.85));
    if (style == Zone::YardOnly) {
      double dash[] = {0.18, 0.12};
      cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_stroke(cr);
    // The dash is part of the cairo state and would otherwise carry over to later strokes, such as
    // the ring decoration.
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    SoftShadow(cr, zone, 0.06, 0.02, 0.05, {0, 0, 0, 0.35});
    zone(cr);
    SourceLinear(cr, x0, y0, x0 + w, y0 + w,
                 {{0, Lighten(p.base, 0.25)}, {0.5, p.base}, {1, Darken(p.base, 0.12)}});
    cairo_fill(cr);
    if (style == Zone::Striped) {
      cairo_save(cr);
      zone(cr);
      cairo_clip(cr);
      // Stripes lean right by the zone's full width, so the offsets begin at -4, beyond the width
      // of 3.75. This covers the lower left part; the clip cuts off what sticks out.
      for (int i = -8; i < 8; ++i) {
        double o = i * 0.5;
        PolygonPath(
            cr,
            {{x0 + o, y0}, {x0 + o + 0.22, y0}, {x0 + o + 0.22 + w, y0 + w}, {x0 + o + w, y0 + w}});
      }
      SetColor(cr, {1, 1, 1, 0.14});
      cairo_fill(cr);
      cairo_restore(cr);
    }
    Bevel(cr, zone, 0.06, x0, y0, x0 + w, y0 + w, 0.6);
  }
  // The decoration sits on the open part of the zone, away from the yard holes.
  Pt yard = CellCentre(RotateCell({0, 10}, seat - 1));
  // Moves from the zone's centre directly away from the corner cell. For seat 1 the centre is
  // (1.985, 9.015) and the corner cell's centre (0.5, 10.5), which gives about (2.61, 8.39).
  Pt free{x0 + w / 2 + (x0 + w / 2 - yard.x) * 0.42, y0 + w / 2 + (y0 + w / 2 - yard.y) * 0.42};
  cairo_save(cr);
  zone(cr);
  cairo_clip(cr);
  // Solid and Striped have a full seat-coloured ground, so their decoration is pale white. The two
  // faint styles need the seat colour to make it show.
  bool solid = style == Zone::Solid || style == Zone::Striped;
  Decoration(cr, DecorOf(design), free, solid ? Rgb{1, 1, 1, 0.24} : Alpha(p.base, 0.4));
  cairo_restore(cr);
  // The faint styles get a separate coloured box under the holes. It comes after the decoration,
  // so it covers any overlap.
  if (!solid) {
    SoftShadow(cr, yardBox, 0.05, 0.02, 0.05, {0, 0, 0, 0.35});
    yardBox(cr);
    SourceLinear(cr, y.x, y.y, y.x + y.w, y.y + y.h,
                 {{0, Lighten(p.base, 0.25)}, {1, Darken(p.base, 0.1)}});
    cairo_fill(cr);
    Bevel(cr, yardBox, 0.05, y.x, y.y, y.x + y.w, y.y + y.h, 0.6);
  }
  for (int i = 0; i < 4; ++i) {
    Pt c = CellCentre(YardCell(seat, i));
    auto hole = [c](cairo_t* k) { Circle(k, c.x, c.y, 0.33); };
    // A pale disc, larger by 0.03 and lowered by 0.03, goes under the hole. The two edges meet at
    // the top and leave a light rim 0.06 high at the bottom, as if the hole were pressed in.
    Circle(cr, c.x, c.y + 0.03, 0.36);
    SetColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    hole(cr);
    SourceRadial(cr, c.x, c.y, 0.33, {{0, Lighten(p.base, 0.7)}, {1, Lighten(p.base, 0.45)}});
    cairo_fill(cr);
    InnerShadow(cr, hole, 0.05, 0.02, 0.06, Alpha(p.dark, 0.7));
  }
}

// Adds the outline to the current path without drawing, so the same shape serves fills, strokes,
// bevels and the joint shadow. At scale 1 a circle is 0.78 wide, which leaves 0.22 between
// neighbours.
void FieldPath(cairo_t* cr, const BoardStyle& s, Pt c, double scale = 1.0) {
  double r = 0.39 * scale;
  switch (s.field) {
    case Field::Square:
      RoundedRect(cr, c.x - r, c.y - r, 2 * r, 2 * r, r * 0.35);
      break;
    case Field::Hex: {
      std::vector<Pt> pts;
      for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at the top and bottom and flat sides left and right.
        // The corners reach 0.39 * 1.08 = 0.42 from the centre, still inside the cell's half width
        // of 0.5.
        double a = kPi / 6 + i * kPi / 3;
        pts.push_back({c.x + r * 1.08 * std::cos(a), c.y + r * 1.08 * std::sin(a)});
      }
      RoundPolygonPath(cr, pts, r * 0.2);
      break;
    }
    // Ring uses the plain circle here; DrawField adds its inner part.
    default:
      Circle(cr, c.x, c.y, r);
      break;
  }
}

// The rim is stroked last so that it covers the edges of the fill and the bevel. The outline is
// built anew for the stroke because the earlier fill used up the path.
void DrawField(cairo_t* cr, const BoardStyle& s, Pt c, Rgb fill, Rgb rim) {
  auto shape = [&](cairo_t* k) { FieldPath(k, s, c); };
  shape(cr);
  // The gradient's inner circle sits up and left of the centre, which makes the light seem to come
  // from there.
  SourceRadial(cr, c.x - 0.12, c.y - 0.15, 0.02, c.x, c.y, 0.45,
               {{0, Lighten(fill, 0.45)}, {0.7, fill}, {1, Darken(fill, 0.08)}});
  cairo_fill(cr);
  if (s.field == Field::Ring) {
    FieldPath(cr, s, c, 0.62);
    SourceRadial(cr, c.x, c.y, 0.25, {{0, Darken(fill, 0.12)}, {1, Darken(fill, 0.03)}});
    cairo_fill(cr);
    InnerShadow(cr, [&](cairo_t* k) { FieldPath(k, s, c, 0.62); }, 0.03, 0.01, 0.03,
                {0, 0, 0, 0.35});
  }
  Bevel(cr, shape, 0.035, c.x - 0.4, c.y - 0.4, c.x + 0.4, c.y + 0.4, 0.55);
  shape(cr);
  cairo_set_line_width(cr, 0.035);
  SetColor(cr, rim);
  cairo_stroke(cr);
}

// The direction must have length 1, because the offsets are multiplied by it directly. Here f runs
// along the arrow and s across it: for seat 1, at (4.5, 10.5) and heading (0, -1), the tip at f =
// 0.24 lands on (4.5, 10.26).
void Arrow(cairo_t* cr, Pt c, Pt dir, Rgb color) {
  double dx = dir.x, dy = dir.y, nx = -dy, ny = dx;
  auto at = [&](double f, double s) { return Pt{c.x + dx * f + nx * s, c.y + dy * f + ny * s}; };
  auto arrow = [&](cairo_t* k) {
    RoundPolygonPath(k,
                     {at(0.24, 0), at(-0.02, 0.2), at(-0.02, 0.08), at(-0.22, 0.08),
                      at(-0.22, -0.08), at(-0.02, -0.08), at(-0.02, -0.2)},
                     0.03);
  };
  SoftShadow(cr, arrow, 0.02, 0.01, 0.02, {0, 0, 0, 0.35});
  arrow(cr);
  SetColor(cr, color);
  cairo_fill(cr);
}

// Must run before the fields are drawn, since the line or band passes through their centres and
// they are meant to cover it.
void TrackDecoration(cairo_t* cr, const BoardStyle& s) {
  if (s.track == Track::None) return;
  Rgb t = Hex(s.trackColor);
  if (s.track == Track::Dots) {
    for (int i = 0; i < 40; ++i) {
      // The remainder joins field 39 back to field 0, so the gap between them gets a dot too.
      Pt a = CellCentre(TrackCell(i)), b = CellCentre(TrackCell((i + 1) % 40));
      Circle(cr, (a.x + b.x) / 2, (a.y + b.y) / 2, 0.06);
    }
    SetColor(cr, Alpha(t, 0.9));
    cairo_fill(cr);
    return;
  }
  auto loop = [](cairo_t* k) {
    for (int i = 0; i < 40; ++i) {
      Pt a = CellCentre(TrackCell(i));
      if (i == 0)
        cairo_move_to(k, a.x, a.y);
      else
        cairo_line_to(k, a.x, a.y);
    }
    cairo_close_path(k);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The band is two strokes over each other: the darker one is 0.98 wide and the upper one 0.86,
  // so 0.06 shows as an edge on either side.
  if (s.track == Track::Band) {
    loop(cr);
    cairo_set_line_width(cr, 0.98);
    SetColor(cr, Darken(t, 0.12));
    cairo_stroke(cr);
    loop(cr);
    cairo_set_line_width(cr, 0.86);
    SetColor(cr, t);
    cairo_stroke(cr);
  } else {
    loop(cr);
    cairo_set_line_width(cr, 0.14);
    SetColor(cr, t);
    cairo_stroke(cr);
  }
  for (int seat = 1; seat <= 4; ++seat) {
    // Each lane starts on the field just before the seat's start field: seat 1 gives 39, seat 2
    // gives 49 % 40 = 9. That field lies in line with the finish cells, so the lane is straight
    // and ends at the innermost one.
    Pt a = CellCentre(TrackCell((seat * 10 + 29) % 40)), b = CellCentre(FinishCell(seat, 3));
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, s.track == Track::Band ? 0.86 : 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Mix(t, Tinted(s, seat).base, 0.45));
    cairo_stroke(cr);
  }
}

// The seat's part of the centre piece, pointing at angle a (its finish lane).
void CentrePart(cairo_t* cr, Centre style, double cx, double cy, double R, double a) {
  // The tip reaches beyond R, to 0.58 * 1.12 = 0.65. CentrePart just adds a path; filling is left
  // to the caller.
  Pt tip{cx + std::cos(a) * R * 1.12, cy + std::sin(a) * R * 1.12};
  auto at = [&](double angle, double r) {
    return Pt{cx + std::cos(angle) * r, cy + std::sin(angle) * r};
  };
  switch (style) {
    case Centre::Wedges:
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, R, a - kPi / 4, a + kPi / 4);
      cairo_close_path(cr);
      break;
    case Centre::Diamond:
      // Kites round each tip tile the diamond without overlapping.
      PolygonPath(
          cr,
          {{cx, cy}, at(a - kPi / 4, R * 1.12 * 0.7071), tip, at(a + kPi / 4, R * 1.12 * 0.7071)});
      break;
    case Centre::Star:
      PolygonPath(cr, {{cx, cy}, at(a - 0.6, R * 0.42), tip, at(a + 0.6, R * 0.42)});
      break;
    case Centre::Rosette:
      // Cairo stores path points already transformed and keeps the path outside save and restore,
      // so the turned petal stays in place after the restore.
      cairo_save(cr);
      cairo_translate(cr, cx + std::cos(a) * R * 0.5, cy + std::sin(a) * R * 0.5);
      cairo_rotate(cr, a);
      Ellipse(cr, 0, 0, R * 0.5, R * 0.36);
      cairo_restore(cr);
      break;
  }
}

void CentrePiece(cairo_t* cr, const BoardStyle& s) {
  const double cx = 5.5, cy = 5.5;
  const double R = 0.58;
  const bool round = s.centre == Centre::Wedges || s.centre == Centre::Rosette;
  // One outline for the whole piece, used for the shadow and the gloss, so that neither shows
  // seams between the four parts.
  auto whole = [=](cairo_t* k) {
    if (round) {
      Circle(k, cx, cy, R);
      return;
    }
    for (int seat = 1; seat <= 4; ++seat)
      CentrePart(k, s.centre, cx, cy, R, kPi / 2 + (seat - 1) * kPi / 2);
  };
  SoftShadow(cr, whole, 0.05, 0.02, 0.05, {0, 0, 0, 0.4});
  // Petals leave gaps between them, so a white disc goes underneath.
  if (s.centre == Centre::Rosette) {
    Circle(cr, cx, cy, R);
    SetColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
  }
  Rgb ring = s.frame == Frame::Gold ? Hex(0xE7BE4E) : Hex(0xFFFFFF);
  for (int seat = 1; seat <= 4; ++seat) {
    SeatPalette p = Tinted(s, seat);
    // Cairo's y axis points down, so 90 degrees is seat 1's lane at the bottom, and each further
    // quarter turn follows RotateCell clockwise.
    double a = kPi / 2 + (seat - 1) * kPi / 2;
    Pt tip{cx + std::cos(a) * R * 1.12, cy + std::sin(a) * R * 1.12};
    Pt l{cx + std::cos(a - kPi / 4) * R, cy + std::sin(a - kPi / 4) * R};
    CentrePart(cr, s.centre, cx, cy, R, a);
    SourceLinear(cr, l.x, l.y, tip.x, tip.y, {{0, Lighten(p.base, 0.3)}, {1, Darken(p.base, 0.1)}});
    // Keeps the path so the outline stroke can reuse it.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.025);
    SetColor(cr, Alpha(Darken(p.dark, 0.2), 0.6));
    cairo_stroke(cr);
  }
  if (round) {
    Circle(cr, cx, cy, R);
    cairo_set_line_width(cr, 0.05);
    SetColor(cr, ring);
    cairo_stroke(cr);
  }
  // The star goes on after the parts and hides the point where they meet.
  auto hub = [=](cairo_t* k) { RoundStarPath(k, cx, cy, R * 0.4, R * 0.18, 5); };
  SoftShadow(cr, hub, 0.02, 0.01, 0.02, {0, 0, 0, 0.4});
  hub(cr);
  SourceRadial(cr, cx - 0.05, cy - 0.06, R * 0.4,
               {{0, Hex(0xFFFFFF)}, {1, s.frame == Frame::Gold ? Hex(0xF2C94C) : Hex(0xE6EAF0)}});
  cairo_fill(cr);
  Gloss(cr, whole, cx - R, cy - R, 2 * R, 2 * R, 0.3);
}

// Draws from the bottom up: frame, surface, corner zones, track, field shadows, fields and centre
// piece. Later layers cover earlier ones, so the order cannot be changed freely. The design number
// is clamped to 1..30 for the style lookup.
void Board(cairo_t* cr, int design, double size) {
  const BoardStyle& s = Styles()[std::clamp(design, 1, 30) - 1];
  uint32_t seed = 1000u + static_cast<uint32_t>(design) * 17u;
  // Textures have 60 percent of the drawn size and are stretched over the board: 880 gives 528
  // pixels and 112 gives 67. The limits keep tiny boards from losing their grain and cap the
  // per-pixel work.
  int texPx = std::clamp(static_cast<int>(size * 0.6), 64, 640);
  std::unique_ptr<Canvas> surface = SurfaceTexture(s, texPx, seed);
  std::unique_ptr<Canvas> frameWood;
  if (s.frame == Frame::Wood) {
    // Works on a copy of the style, as the table is shared. The texture has half the resolution
    // because little of it shows, and the shifted seed gives it a grain unlike the surface's.
    BoardStyle w = s;
    w.surface = Surface::Wood;
    w.bg1 = 0xC08050;
    w.bg2 = 0x7A4A26;
    frameWood = SurfaceTexture(w, std::max(64, texPx / 2), seed + 3);
  }
  cairo_save(cr);
  // From here on one unit is one cell, so the code below is the same for all sizes.
  cairo_scale(cr, size / 11.0, size / 11.0);
  FrameFill(cr, s, frameWood.get());
  auto inner = [](cairo_t* k) { RoundedRect(k, 0.11, 0.11, 10.78, 10.78, 0.4); };
  cairo_save(cr);
  inner(cr);
  cairo_clip(cr);
  if (surface) {
    PaintTexture(cr, *surface, 0, 0, 11, 11);
  } else {
    PatternSurface(cr, s);
  }
  cairo_restore(cr);
  InnerShadow(cr, inner, 0.1, 0.03, 0.07, {0, 0, 0, 0.45});
  if (s.frame == Frame::Double || s.frame == Frame::Gold) {
    // The line covers 0.065 to 0.085 from the edge, inside the frame strip of 0.11.
    RoundedRect(cr, 0.075, 0.075, 10.85, 10.85, 0.43);
    cairo_set_line_width(cr, 0.02);
    SetColor(cr, s.frame == Frame::Gold ? Hex(0xFFF3C0) : Hex(0xE2C16A));
    cairo_stroke(cr);
  }
  for (int seat = 1; seat <= 4; ++seat) CornerZone(cr, s, design, seat);
  TrackDecoration(cr, s);
  // One shadow for every field keeps the blur cheap.
  SoftShadow(cr,
             [&](cairo_t* k) {
               for (int i = 0; i < 40; ++i) FieldPath(k, s, CellCentre(TrackCell(i)));
               for (int seat = 1; seat <= 4; ++seat) {
                 for (int f = 0; f < 4; ++f) FieldPath(k, s, CellCentre(FinishCell(seat, f)));
               }
             },
             0.05, 0.025, 0.06, {0, 0, 0, Dark(s) ? 0.6 : 0.38});
  Rgb field = Hex(s.fieldColor), rim = Hex(s.rim);
  for (int i = 0; i < 40; ++i) {
    // Fields 0, 10, 20 and 30 are the start fields, drawn in seat colours by the next loop.
    if (i % 10 != 0) DrawField(cr, s, CellCentre(TrackCell(i)), field, rim);
  }
  for (int seat = 1; seat <= 4; ++seat) {
    SeatPalette p = Tinted(s, seat);
    Pt start = CellCentre(StartCell(seat));
    // The next field is a direct neighbour, so the difference is the length 1 direction that Arrow
    // needs.
    Pt next = CellCentre(TrackCell((seat - 1) * 10 + 1));
    DrawField(cr, s, start, p.base, Darken(p.dark, 0.1));
    Arrow(cr, start, {next.x - start.x, next.y - start.y}, {1, 1, 1, 0.95});
    for (int f = 0; f < 4; ++f) {
      Pt c = CellCentre(FinishCell(seat, f));
      // The lane deepens towards the centre: the share of the light shade falls from 0.25 to 0.01
      // over the four fields.
      DrawField(cr, s, c, Mix(p.base, p.light, 0.25 - f * 0.08), p.dark);
      Circle(cr, c.x, c.y, 0.09);
      SetColor(cr, {1, 1, 1, 0.75});
      cairo_fill(cr);
    }
  }
  CentrePiece(cr, s);
  cairo_restore(cr);
}

}  // namespace

void DrawBoard(cairo_t* cr, int design, double size) {
  Board(cr, design, size);
}

// Adds one job per design, and nothing is drawn until its run function is called. The path list in
// the job names the same three pictures that run writes, so the two must be changed together.
void AddBoards(std::vector<Job>& jobs) {
  for (int n = 1; n <= 30; ++n) {
    std::string id = std::to_string(n);
    Job job{
        "Tables", {"Tables/" + id, "SmallTables/" + id + "s", "LaneThumbs/" + id}, false, nullptr};
    // Captures n and id by value because the job runs after this loop has ended, possibly on
    // another thread.
    job.run = [n, id](const Output& out) {
      Canvas big(kBoardPixels, kBoardPixels);
      Board(big.Cr(), n, kBoardPixels);
      out.Png("Tables/" + id, big);
      Canvas small(kSmallBoardPixels, kSmallBoardPixels);
      Board(small.Cr(), n, kSmallBoardPixels);
      out.Png("SmallTables/" + id + "s", small);
      // The shop card shows the board tilted a little, lying on its shadow.
      Canvas thumb(200, 200);
      cairo_t* cr = thumb.Cr();
      // Moves to the middle, turns, then steps back by half of 156, so the board tilts about its
      // own centre. Turned by 0.12 radians it reaches about 87 from the middle, which leaves 13
      // pixels for the shadow.
      cairo_translate(cr, 100, 100);
      cairo_rotate(cr, -0.12);
      cairo_translate(cr, -78, -78);
      SoftShadow(cr, [](cairo_t* k) { RoundedRect(k, 0, 0, 156, 156, 8); }, 5, 3, 6,
                 {0, 0, 0, 0.45});
      Board(cr, n, 156);
      out.Png("LaneThumbs/" + id, thumb);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace assetgen
