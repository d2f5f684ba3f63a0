#pragma once

#include <array>

#include "engine/Math.h"

namespace brisquel {

/// The board model in board units: an 11 x 11 grid of cells, column c left to right and row r top
/// to bottom as the unturned board picture shows them, with the origin at the centre cell and y
/// up. Seat 1 (blue) is written out; every other seat is seat 1 turned a quarter turn clockwise
/// about the centre once per seat step, so the shared track comes out the same in every seat's
/// path. The drawn boards use the same grid.
class BoardLayout {
 public:
  struct Cell {
    int c = 0;
    int r = 0;
    constexpr bool operator==(const Cell&) const = default;
  };

  static constexpr int kCells = 11;
  static constexpr int kTrackFields = 40;
  static constexpr int kPathLength = 44;
  /// Board units between the centres of two neighbouring cells. A pin moves
  /// speed × smoothed frame time per 0.02 s physics step; at speed 0.22 and 60 frames a second
  /// that is 0.00367 units, so a field takes ten steps, 0.2 s.
  static constexpr float kFieldPitch = 0.036f;
  /// The side of the board picture in board units.
  static constexpr float kBoardSize = kCells * kFieldPitch;

  /// Seat 1's path positions 0 to 9 (its quarter of the track, from its start field), its finish
  /// fields 40 to 43 and its four yard places.
  static constexpr std::array<Cell, 10> kSeatOneQuarter = {
      {{4, 10}, {4, 9}, {4, 8}, {4, 7}, {4, 6}, {3, 6}, {2, 6}, {1, 6}, {0, 6}, {0, 5}}};
  static constexpr std::array<Cell, 4> kSeatOneFinish = {{{5, 9}, {5, 8}, {5, 7}, {5, 6}}};
  static constexpr std::array<Cell, 4> kSeatOneYard = {{{0, 9}, {1, 9}, {0, 10}, {1, 10}}};
  static constexpr Cell kCentreCell = {5, 5};

  /// A quarter turn clockwise about the centre cell, `steps` times.
  static constexpr Cell Turn(Cell k, int steps) {
    for (int i = 0; i < ((steps % 4) + 4) % 4; ++i) k = {kCells - 1 - k.r, k.c};
    return k;
  }
  /// Track field i (0 to 39), counted from seat 1's start field.
  static constexpr Cell TrackCell(int i) {
    return Turn(kSeatOneQuarter[static_cast<std::size_t>(i % 10)], (i / 10) % 4);
  }
  /// The cell of path position `pos` (0 to 43) of seat `seat` (1 to 4).
  static constexpr Cell PathCell(int seat, int pos) {
    if (pos >= kTrackFields) {
      return Turn(kSeatOneFinish[static_cast<std::size_t>(pos - kTrackFields)], seat - 1);
    }
    return TrackCell((10 * (seat - 1) + pos) % kTrackFields);
  }
  static constexpr Cell YardCell(int seat, int k) {
    return Turn(kSeatOneYard[static_cast<std::size_t>(k)], seat - 1);
  }

  /// A cell's centre in board units.
  static engine::Vec2 Point(Cell k) {
    return {static_cast<float>(k.c - 5) * kFieldPitch, static_cast<float>(5 - k.r) * kFieldPitch};
  }
  /// The 44 waypoints of a seat, index = path position.
  static std::array<engine::Vec2, kPathLength> Waypoints(int seat);
  /// The four yard places of a seat, one per pin.
  static std::array<engine::Vec2, 4> YardPlaces(int seat);
  static engine::Vec2 StartField(int seat) { return Point(PathCell(seat, 0)); }

  /// Squared distances below this are the same field (and a travelling pin has arrived).
  static constexpr float kSameField = 9.9999994e-11f;
  static bool SameField(engine::Vec2 a, engine::Vec2 b) {
    return (a - b).SqrMagnitude() < kSameField;
  }
};

}  // namespace brisquel
