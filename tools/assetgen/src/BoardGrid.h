#pragma once

#include <array>

namespace assetgen {

// The board's 11 x 11 cell grid. Seat 1 (blue) is written out; every other seat is seat 1
// turned 90 degrees clockwise about the centre cell once per seat step.
struct Cell {
  int c, r;
};

constexpr int kGridCells = 11;

constexpr Cell RotateCell(Cell k, int steps) {
  for (int i = 0; i < steps % 4; ++i) k = {10 - k.r, k.c};
  return k;
}

constexpr std::array<Cell, 10> kSeatOnePath = {
    {{4, 10}, {4, 9}, {4, 8}, {4, 7}, {4, 6}, {3, 6}, {2, 6}, {1, 6}, {0, 6}, {0, 5}}};
constexpr std::array<Cell, 4> kSeatOneFinish = {{{5, 9}, {5, 8}, {5, 7}, {5, 6}}};
constexpr std::array<Cell, 4> kSeatOneYard = {{{0, 9}, {1, 9}, {0, 10}, {1, 10}}};
constexpr Cell kCentreCell = {5, 5};

// Track field i (0..39) counted from blue's start field.
constexpr Cell TrackCell(int i) {
  return RotateCell(kSeatOnePath[i % 10], (i / 10) % 4);
}
constexpr Cell StartCell(int seat) {
  return RotateCell(kSeatOnePath[0], seat - 1);
}
constexpr Cell FinishCell(int seat, int k) {
  return RotateCell(kSeatOneFinish[k], seat - 1);
}
constexpr Cell YardCell(int seat, int k) {
  return RotateCell(kSeatOneYard[k], seat - 1);
}

}  // namespace assetgen
