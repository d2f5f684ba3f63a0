/*
 * Looks up fixed colours by seat id, written as hex constants and converted to the engine's float
 * colours.
 */
#include "board/SeatColors.h"

namespace brisquel {

namespace {
// Takes 0xRRGGBB and scales each byte to 0 to 1, fully opaque: 0x2F80ED gives 47, 128 and 237,
// each divided by 255.
constexpr engine::Color Rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
          1.0f};
}
}  // namespace

engine::Color SeatColor(int playerId) {
  switch (playerId) {
    case 1:
      return Rgb(0x2F80ED);
    case 2:
      return Rgb(0xE53935);
    case 3:
      return Rgb(0x2EB350);
    case 4:
      return Rgb(0xF8C21C);
    default:
      return {};
  }
}

engine::Color SeatTint(int playerId) {
  switch (playerId) {
    case 1:
      return Rgb(0xC6E1FF);
    case 2:
      return Rgb(0xFFCFC9);
    case 3:
      return Rgb(0xC9F5D2);
    case 4:
      return Rgb(0xFFF4C2);
    default:
      return {};
  }
}

}  // namespace brisquel
