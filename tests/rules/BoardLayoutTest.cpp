/*
 * Checks the board geometry on two levels: grid cells given as column and row, and the points in
 * board units derived from them. Each seat's path has 44 positions, 0 to 39 on the shared track
 * and 40 to 43 in its own lane. The tests tie the four paths together, keep different fields apart
 * and make sure that pins move only between adjacent cells.
 */
#include "rules/BoardLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace brisquel {
namespace {

using Cell = BoardLayout::Cell;

TEST(BoardLayoutTest, TheSameTrackFieldHasTheSamePointInEverySeatsPath) {
  for (int seat = 1; seat <= 4; ++seat) {
    auto path = BoardLayout::Waypoints(seat);
    for (int p = 0; p < 40; ++p) {
      // Each seat starts 10 fields after the previous one: seat 3 at position 25 is on field (20 +
      // 25) % 40 = 5 of seat 1's path.
      int field = (10 * (seat - 1) + p) % 40;
      auto blue = BoardLayout::Waypoints(1)[static_cast<std::size_t>(field)];
      EXPECT_TRUE(BoardLayout::SameField(path[static_cast<std::size_t>(p)], blue))
          << "seat " << seat << " position " << p;
    }
  }
}

TEST(BoardLayoutTest, DistinctFieldsNeverPassTheSameFieldTest) {
  std::vector<engine::Vec2> fields;
  for (int seat = 1; seat <= 4; ++seat) {
    auto path = BoardLayout::Waypoints(seat);
    // The track is shared, so only seat 1 adds it; the other seats start at 40 with their lanes.
    for (int p = seat == 1 ? 0 : 40; p < 44; ++p)
      fields.push_back(path[static_cast<std::size_t>(p)]);
    for (auto y : BoardLayout::YardPlaces(seat)) fields.push_back(y);
  }
  fields.push_back(BoardLayout::Point(BoardLayout::kCentreCell));
  // Track, four lanes of 4, four yards of 4 and the centre: 73 points.
  ASSERT_EQ(fields.size(), 40u + 16u + 16u + 1u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      EXPECT_FALSE(BoardLayout::SameField(fields[i], fields[j])) << i << " and " << j;
    }
  }
}

TEST(BoardLayoutTest, CellsFollowTheSharedGrid) {
  // Seat 1 as written on the grid, the other seats a quarter turn clockwise each.
  EXPECT_EQ(BoardLayout::PathCell(1, 0), (Cell{4, 10}));
  EXPECT_EQ(BoardLayout::PathCell(1, 9), (Cell{0, 5}));
  EXPECT_EQ(BoardLayout::PathCell(1, 40), (Cell{5, 9}));
  EXPECT_EQ(BoardLayout::PathCell(1, 43), (Cell{5, 6}));
  // A quarter turn takes (c, r) to (10 - r, c): (4, 10) becomes (0, 4), then (6, 0), then (10, 6).
  EXPECT_EQ(BoardLayout::PathCell(2, 0), (Cell{0, 4}));
  EXPECT_EQ(BoardLayout::PathCell(3, 0), (Cell{6, 0}));
  EXPECT_EQ(BoardLayout::PathCell(4, 0), (Cell{10, 6}));
  EXPECT_EQ(BoardLayout::PathCell(1, 39), (Cell{5, 10}));
  EXPECT_EQ(BoardLayout::PathCell(3, 43), (Cell{5, 4}));
  EXPECT_EQ(BoardLayout::YardCell(2, 0), (Cell{1, 0}));
  EXPECT_EQ(BoardLayout::YardCell(4, 3), (Cell{10, 9}));
  // Grid rows run top to bottom, board units y up.
  engine::Vec2 top = BoardLayout::Point({5, 0});
  // Row 0 lies five rows above the centre row 5, and column 5 is the centre column, hence x is 0.
  EXPECT_FLOAT_EQ(top.y, 5 * BoardLayout::kFieldPitch);
  EXPECT_FLOAT_EQ(top.x, 0.0f);
}

TEST(BoardLayoutTest, EveryPathStepsToANeighbouringCellAndEndsAtTheCentre) {
  for (int seat = 1; seat <= 4; ++seat) {
    std::set<std::pair<int, int>> seen;
    for (int p = 0; p < 44; ++p) {
      Cell k = BoardLayout::PathCell(seat, p);
      // insert reports false for a cell already in the set, which means the path crosses itself.
      EXPECT_TRUE(seen.insert({k.c, k.r}).second) << "seat " << seat << " visits a cell twice";
      EXPECT_FALSE(k == BoardLayout::kCentreCell);
      if (p == 0) continue;
      Cell prev = BoardLayout::PathCell(seat, p - 1);
      // A sum of exactly 1 allows one step sideways or up and down, and rules out both diagonals
      // and standing still.
      EXPECT_EQ(std::abs(k.c - prev.c) + std::abs(k.r - prev.r), 1)
          << "seat " << seat << " from " << p - 1 << " to " << p;
    }
    Cell last = BoardLayout::PathCell(seat, 43);
    EXPECT_EQ(std::abs(last.c - 5) + std::abs(last.r - 5), 1) << "the lane ends at the centre";
  }
}

TEST(BoardLayoutTest, APinAtNormalSpeedTakesAboutAFifthOfASecondPerField) {
  // speed × smoothed frame time per 0.02 s physics step, at 60 frames a second.
  constexpr float kSpeed = 0.22f;
  float perStep = kSpeed / 60.0f;
  // Rounded up, since a partly used physics step still takes its full 0.02 s.
  float steps = std::ceil(BoardLayout::kFieldPitch / perStep);
  // The tolerance is just over one step, so 9 to 11 steps pass (0.18 to 0.22 s) and 12 do not.
  EXPECT_NEAR(steps * 0.02f, 0.2f, 0.021f);
}

}  // namespace
}  // namespace brisquel
