// Which pins may use a throw, under the three rule sets, and the CPU's choice among them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/MatchFixture.h"

namespace brisquel {
namespace {

class MoveRulesTest : public testing::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    StartMatch({1, 2, 3});
  }
  void Throw(int seat, int value, int rules) {
    GameManager::GAME_MODE = rules;
    Seat(seat).finalSide = value;
  }
  std::vector<bool> Selectable(int seat) {
    std::vector<bool> out;
    for (Pin* p : Seat(seat).pins) out.push_back(p->pinSelectable);
    return out;
  }
  using Marks = std::vector<bool>;
};

TEST_F(MoveRulesTest, RuleOneSixWithTwoPinsInTheYardCountsEachYardPinTwice) {
  Park(1, 3, 42);
  Park(1, 4, 43);
  Throw(1, 6, 1);
  EXPECT_EQ(Seat(1).MarkPins(6), 4);
  EXPECT_EQ(Selectable(1), (Marks{true, true, false, false}));
  EXPECT_TRUE(PinOf(1, 1).Touchable());
  EXPECT_TRUE(PinOf(1, 1).selector->activeSelf());
  EXPECT_FALSE(PinOf(1, 4).Touchable());
}

TEST_F(MoveRulesTest, RuleOneYardPinCountsOnceWhenItsOwnPinStandsOnSix) {
  Put(1, 1, 6);
  Throw(1, 6, 1);
  // Three yard pins: each marked once for entering and once more unless position 6 is taken,
  // which it is; the pin on 6 moves on to 12.
  EXPECT_EQ(Seat(1).MarkPins(6), 4);
  EXPECT_EQ(Selectable(1), (Marks{true, true, true, true}));
}

TEST_F(MoveRulesTest, RuleOneSixWithTheStartFieldTakenMarksOnlyBoardPins) {
  Put(1, 1, 0, true);
  Put(1, 2, 10);
  Throw(1, 6, 1);
  EXPECT_EQ(Seat(1).MarkPins(6), 2);
  EXPECT_EQ(Selectable(1), (Marks{true, true, false, false}));
}

TEST_F(MoveRulesTest, RuleTwoAJustEnteredPinMustLeaveTheStartField) {
  Put(1, 1, 0, true);
  Put(1, 2, 10);
  Throw(1, 3, 2);
  EXPECT_EQ(Seat(1).MarkPins(3), 1);
  EXPECT_EQ(Selectable(1), (Marks{true, false, false, false}));
  EXPECT_EQ(Seat(1).GetMovablePinsCount(), 1);
  EXPECT_TRUE(Seat(1).movablePins.empty()) << "the start pin is marked, not collected";
  EXPECT_EQ(Seat(1).GetFirstMovablePin(), 0);
}

TEST_F(MoveRulesTest, RuleTwoAStartPinThatCannotMoveLeavesTheChoiceOpen) {
  Put(1, 1, 0, true);
  Put(1, 2, 3);
  Throw(1, 3, 2);
  EXPECT_EQ(Seat(1).MarkPins(3), 1);
  EXPECT_EQ(Selectable(1), (Marks{false, true, false, false}));
  EXPECT_EQ(Seat(1).GetFirstMovablePin(), 1);
}

TEST_F(MoveRulesTest, RuleTwoSixWithPinsInTheYardObligesEntering) {
  Put(1, 1, 10);
  Park(1, 4, 43);
  Throw(1, 6, 2);
  EXPECT_EQ(Seat(1).MarkPins(6), 2);
  EXPECT_EQ(Selectable(1), (Marks{false, true, true, false}));
}

TEST_F(MoveRulesTest, RuleThreeAStrikeIsCompulsoryOverLeavingTheStart) {
  Put(1, 1, 0, true);
  Put(1, 2, 5);
  // Seat 3's position 28 is track field 8, where seat 1's pin on 5 lands with a 3.
  Put(3, 1, 28);
  Throw(1, 3, 3);
  EXPECT_EQ(Seat(1).GetPinsCanEatCount(), 1);
  EXPECT_EQ(Seat(1).MarkPins(3), 1);
  EXPECT_EQ(Selectable(1), (Marks{false, true, false, false}));
  EXPECT_EQ(Seat(1).GetMovablePinsCount(), 1);
  EXPECT_EQ(Seat(1).movablePins, (std::vector<Pin*>{&PinOf(1, 2)}));
  EXPECT_EQ(Seat(1).GetFirstMovablePin(), 1);
  // Under rule set 2 the start pin must leave instead.
  for (Pin* p : Seat(1).pins) p->pinSelectable = false;
  Throw(1, 3, 2);
  EXPECT_EQ(Seat(1).MarkPins(3), 1);
  EXPECT_EQ(Selectable(1), (Marks{true, false, false, false}));
}

TEST_F(MoveRulesTest, TwoPinsOnTheFieldLandedOnAreTwoStrikePairs) {
  Put(1, 2, 5);
  Put(3, 1, 28);
  // Seat 2's position 38 is track field 8 too.
  Put(2, 1, 38);
  Throw(1, 3, 3);
  EXPECT_EQ(Seat(1).GetPinsCanEatCount(), 2);
  EXPECT_EQ(Seat(1).GetMovablePinsCount(), 2);
  EXPECT_EQ(Seat(1).movablePins, (std::vector<Pin*>{&PinOf(1, 2), &PinOf(1, 2)}));
}

TEST_F(MoveRulesTest, PinsInTheYardOrFinishCannotBeStruckAndHiddenSeatsDoNotCount) {
  Put(1, 2, 5);
  Throw(1, 3, 3);
  Put(3, 1, 40);  // seat 3's finish is never on the track
  EXPECT_EQ(Seat(1).GetPinsCanEatCount(), 0);
  // Seat 4 is not in play: its pins are hidden even if they stood on the field.
  Seat(4).pins[0]->pinAtYard = false;
  Seat(4).pins[0]->pinPos = 18;  // seat 4's 18 is track field 8
  EXPECT_EQ(Seat(1).GetPinsCanEatCount(), 0);
}

TEST_F(MoveRulesTest, TheFinishLaneBlocksLandingOnAndJumpingOverOwnPins) {
  Put(1, 1, 41);
  Put(1, 2, 43);
  Put(1, 3, 38);
  struct Case {
    int pin, throwValue;
    bool blocked;
  };
  const Case cases[] = {{3, 4, true}, {1, 1, false}, {1, 2, true}, {3, 2, false}, {3, 3, true}};
  for (const Case& c : cases) {
    Throw(1, c.throwValue, 1);
    Seat(1).PinHaveObsticale();
    EXPECT_EQ(PinOf(1, c.pin).pinHaveObsticale, c.blocked)
        << "pin on " << PinOf(1, c.pin).pinPos << " throwing " << c.throwValue;
  }
  // Track pins are never blocked by the lane.
  Put(1, 4, 20);
  Throw(1, 5, 1);
  Seat(1).PinHaveObsticale();
  EXPECT_FALSE(PinOf(1, 4).pinHaveObsticale);
}

TEST_F(MoveRulesTest, APinCannotAimPastTheLastFinishField) {
  Put(1, 1, 40);
  Park(1, 2, 43);
  Park(1, 3, 42);
  Park(1, 4, 41);
  Throw(1, 4, 1);
  EXPECT_EQ(Seat(1).MarkPins(4), 0);
  EXPECT_EQ(Seat(1).GetMovablePinsCount(), 0);
}

TEST_F(MoveRulesTest, OwnPinsNeverShareAField) {
  Put(1, 1, 9);
  Put(1, 2, 12);
  Throw(1, 3, 1);
  EXPECT_FALSE(Seat(1).PinCanMove(PinOf(1, 1)));
  EXPECT_TRUE(Seat(1).PinCanMove(PinOf(1, 2)));
  EXPECT_EQ(Seat(1).MarkPins(3), 1);
  EXPECT_EQ(Selectable(1), (Marks{false, true, false, false}));
}

TEST_F(MoveRulesTest, ASixThatCouldBringAPinInLeavesNothingToChooseAutomatically) {
  Put(1, 1, 10);
  Put(1, 2, 20);
  for (int rules : {1, 2}) {
    Throw(1, 6, rules);
    EXPECT_EQ(Seat(1).GetMovablePinsCount(), 0) << "rule set " << rules;
  }
  // With the yard empty the board pins are candidates again.
  Put(1, 3, 30);
  Put(1, 4, 41);
  Throw(1, 6, 1);
  EXPECT_EQ(Seat(1).GetMovablePinsCount(), 3);
}

TEST_F(MoveRulesTest, TheFurthestCandidateWinsAndTheFirstAmongEquals) {
  Put(1, 1, 0);
  Put(1, 2, 17);
  Put(1, 3, 23);
  PinOf(1, 3).pinPos = 17;  // the list may name equal positions (strike pairs)
  Seat(1).movablePins = {&PinOf(1, 1), &PinOf(1, 2), &PinOf(1, 3)};
  EXPECT_EQ(Seat(1).FurthestMovablePin(), &PinOf(1, 2));
  EXPECT_TRUE(PinOf(1, 2).selector->activeSelf());
  Seat(1).movablePins = {&PinOf(1, 1)};
  EXPECT_EQ(Seat(1).FurthestMovablePin(), &PinOf(1, 1));
}

TEST_F(MoveRulesTest, CountsForTheDecisionTables) {
  Put(1, 1, 12);
  Put(1, 2, 41);
  Park(1, 3, 43);
  EXPECT_EQ(Seat(1).GetPinsAtYardCount(), 1);
  EXPECT_EQ(Seat(1).lastHomePin, &PinOf(1, 4));
  EXPECT_EQ(Seat(1).GetPinsFinalCount(), 2);
  EXPECT_EQ(Seat(1).GetPinsAtFinishCount(), 2);
  EXPECT_EQ(Seat(1).GetPinPosition(PinOf(1, 2)), 41);
  try {
    Seat(1).GetPinPosition(PinOf(3, 1));
    ADD_FAILURE() << "another seat's pin was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid pin at GetPinPosition");
  }
}

}  // namespace
}  // namespace brisquel
