/*
 * Fills a seat's arrays of board points by turning each path position or yard index into a cell
 * and then into that cell's centre, keeping the index as the array index.
 */
#include "rules/BoardLayout.h"

namespace brisquel {

std::array<engine::Vec2, BoardLayout::kPathLength> BoardLayout::Waypoints(int seat) {
  std::array<engine::Vec2, kPathLength> out{};
  for (int p = 0; p < kPathLength; ++p) out[static_cast<std::size_t>(p)] = Point(PathCell(seat, p));
  return out;
}

std::array<engine::Vec2, 4> BoardLayout::YardPlaces(int seat) {
  std::array<engine::Vec2, 4> out{};
  for (int k = 0; k < 4; ++k) out[static_cast<std::size_t>(k)] = Point(YardCell(seat, k));
  return out;
}

}  // namespace brisquel
