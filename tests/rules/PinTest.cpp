// Pins on the track: the move field by field with its sounds, strikes, the way back to the yard,
// the finish lane and parking, flash speed.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "engine/ui/Image.h"
#include "rules/LocalStats.h"
#include "rules/MatchEvents.h"
#include "rules/MatchFixture.h"
#include "rules/PinMotion.h"
#include "rules/SoundIds.h"
#include "settings/Settings.h"

namespace brisquel {
namespace {

class PinTest : public testing::MatchFixture {
 protected:
  /// Lets seat 1 (a person, automatic move off) move pin k with the throw `value`.
  void MoveWith(int k, int value) {
    Dice({value});
    TapDie(1);
    Settle();
    ASSERT_TRUE(PinOf(1, k).pinSelectable) << "pin " << k << " may not use a " << value;
    TapPin(1, k);
  }
  bool Landed(int seat, int k) {
    Pin& p = PinOf(seat, k);
    return !p.move && !p.goStart;
  }
};

TEST_F(PinTest, AMoveOfFourFieldsHitsEachFieldAndPausesOnThoseItPasses) {
  StartMatch({1, 3}, {3});
  ASSERT_TRUE(GameManager::instance->audioManager->boardHit) << "needs the sound clips";
  Put(1, 1, 10);
  Put(1, 2, 20);
  MoveWith(1, 4);
  Sounds();
  std::vector<int> pausedOn;
  while (!Landed(1, 1)) {
    if (PinOf(1, 1).audioPlaying &&
        (pausedOn.empty() || pausedOn.back() != PinOf(1, 1).pinPos - 1)) {
      pausedOn.push_back(PinOf(1, 1).pinPos - 1);
    }
    host->RunFrames(1);
  }
  EXPECT_EQ(PinOf(1, 1).pinPos, 14);
  EXPECT_EQ(pausedOn, (std::vector<int>{11, 12, 13}));
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_BOARD_HIT), 4);
  EXPECT_TRUE(BoardLayout::SameField(PinOf(1, 1).pin->localPosition, Seat(1).waypoints[14]));
  EXPECT_EQ(PinOf(1, 1).pin->localScale, (engine::Vec2{1.0f, 1.0f}));
}

// What a pin shows and holds after a frame, to compare a jumping clock with frame-by-frame steps.
struct PinState {
  std::int64_t frame;
  double time;
  int pinPos;
  int steps;
  engine::Vec2 position;
  engine::Vec2 scale;
  bool paused;
  bool moving;
  bool atYard;
  int sounds;
  bool operator==(const PinState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PinState& s) {
  return os << "frame " << s.frame << " pos " << s.pinPos << " steps " << s.steps << " at ("
            << s.position.x << ", " << s.position.y << ") scale (" << s.scale.x << ", " << s.scale.y
            << ") paused " << s.paused << " yard " << s.atYard << " sounds " << s.sounds;
}

TEST_F(PinTest, AMutedMoveRunAheadOverItsFieldsAndPausesLeavesWhatSteppingLeaves) {
  struct Travel {
    const char* name;
    // What went before, played with a jumping clock in every run, or nothing.
    std::function<void()> before;
    // Puts the pins and starts the travel of pin 1 of seat 1.
    std::function<void()> start;
    // The pins watched, as {seat, pin}, and where they end.
    std::vector<std::pair<int, int>> watched;
    std::vector<int> endPos;
    std::vector<bool> endAtYard;
    int fieldSounds;
  };
  const std::vector<Travel> travels{
      {"a move over four fields to a fifth",
       {},
       [this] {
         Put(1, 1, 10);
         MoveWith(1, 5);
       },
       {{1, 1}},
       {15},
       {false},
       5},
      {"an entry from the yard", {}, [this] { MoveWith(1, 6); }, {{1, 1}}, {0}, {false}, 0},
      // Seat 3's position 35 is seat 1's 15: the struck pin runs back while the striker waits.
      {"a strike and the struck pin's way home",
       {},
       [this] {
         Put(1, 1, 10);
         Put(3, 1, 35);
         MoveWith(1, 5);
       },
       {{1, 1}, {3, 1}},
       {15, 0},
       {false, true},
       5},
      // The six lets seat 1 throw again; its other pin then goes the same way at its own speed.
      {"a move over fields that a faster pin passed",
       [this] {
         PinOf(1, 2).speed = 0.5f;
         Put(1, 2, 10);
         MoveWith(2, 6);
         Settle();
         PinOf(1, 2).speed = 0.22f;
       },
       [this] {
         Put(1, 1, 10);
         MoveWith(1, 5);
       },
       {{1, 1}},
       {15},
       {false},
       5},
      {"a move over fields that a pin passed at the same speed",
       [this] {
         Put(1, 2, 10);
         MoveWith(2, 6);
         Settle();
       },
       [this] {
         Put(1, 1, 10);
         MoveWith(1, 5);
       },
       {{1, 1}},
       {15},
       {false},
       5},
  };
  auto jumping = [this](bool on) {
    host->SetTimeJump(on);
    host->loop().SetLean(on);
    scene->FindObjectOfType<PinMotion>(true)->coastPauses = on;
  };
  // Chunks of frames end the jumps anywhere: inside a pause, on a field, mid-way between two.
  const std::vector<long> chunks{0, 1, 2, 3, 5, 7, 13, 400};
  for (const Travel& travel : travels) {
    SCOPED_TRACE(travel.name);
    std::vector<std::vector<PinState>> stepped;
    std::vector<long> runs = chunks;
    for (std::size_t run = 0; run < runs.size(); ++run) {
      const long chunk = runs[run];
      SCOPED_TRACE(chunk == 0 ? "frame by frame" : "jumps of up to " + std::to_string(chunk));
      TearDown();
      SetUp();
      store.SetInt(settings::kSoundState.Key(), 1);
      StartMatch({1, 3});
      if (travel.before) {
        jumping(true);
        travel.before();
        if (HasFatalFailure()) return;
        jumping(false);
      }
      int sounds = 0;
      const EventSlot<int>::Handler counter{&sounds, nullptr, [&sounds](int id) {
                                              if (id == SoundIds::SOUND_BOARD_HIT) ++sounds;
                                            }};
      MatchEvents::onSoundRequested += counter;
      travel.start();
      if (HasFatalFailure()) return;
      if (chunk > 0) jumping(true);
      std::vector<std::vector<PinState>> states;
      long step = chunk == 0 ? 1 : chunk;
      for (long done = 0; done < 400; done += step) {
        host->RunFrames(step);
        std::vector<PinState>& now = states.emplace_back();
        for (auto [seat, k] : travel.watched) {
          const Pin& p = PinOf(seat, k);
          now.push_back({engine::Time::frameCount, engine::Time::time, p.pinPos, p.steps,
                         p.pin->localPosition, p.pin->localScale, p.audioPlaying,
                         p.move || p.goStart || p.goHome, p.pinAtYard, sounds});
        }
      }
      MatchEvents::onSoundRequested -= counter;
      for (std::size_t i = 0; i < travel.watched.size(); ++i) {
        const PinState& last = states.back()[i];
        ASSERT_EQ(last.pinPos, travel.endPos[i]) << "pin " << i;
        ASSERT_EQ(last.atYard, travel.endAtYard[i]) << "pin " << i;
        ASSERT_FALSE(last.moving) << "pin " << i;
      }
      EXPECT_EQ(states.back()[0].sounds, travel.fieldSounds) << "fields passed and the landing";
      if (chunk == 0) {
        stepped = states;
        // And jumps that end right before the landing, so that the last one runs the walk
        // it worked out whole.
        auto landing =
            std::find_if(stepped.begin(), stepped.end(),
                         [](const std::vector<PinState>& now) { return !now[0].moving; });
        if (landing != stepped.begin()) runs.push_back(landing - stepped.begin());
        continue;
      }
      EXPECT_GT(host->FramesSkipped(), 0) << "the clock jumped";
      for (std::size_t i = 0; i < states.size(); ++i) {
        std::size_t same = (i + 1) * static_cast<std::size_t>(chunk) - 1;
        if (same >= stepped.size()) break;
        ASSERT_EQ(states[i], stepped[same]);
      }
    }
  }
}

TEST_F(PinTest, AtFlashSpeedACpuPinJumpsWithoutSounds) {
  StartMatch({1, 3}, {1, 3});
  Put(1, 1, 10);
  PlayersManager::FLASH_SPEED_ON = true;
  EventManager::TriggerFlashSpeedOn();
  EXPECT_EQ(PinOf(1, 1).speed, 1000.0f);
  Dice({4});
  TapDie(1);
  Sounds();
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).move; }, 5.0));
  long frames = 0;
  while (PinOf(1, 1).move) {
    host->RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(PinOf(1, 1).pinPos, 14);
  EXPECT_LE(frames, 8) << "a field per physics step";
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), AudioManager::SOUND_BOARD_HIT), 0);
}

TEST_F(PinTest, ACpuSeatDecidesHalfASecondAfterLandingAndAPersonAtOnce) {
  for (bool cpu : {true, false}) {
    StartMatch({1, 3}, cpu ? std::vector<int>{1, 3} : std::vector<int>{3});
    PlayersManager::AUTO_MOVE = 1;
    Put(1, 1, 10);
    Dice({2});
    TapDie(1);
    ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).move; }, 5.0));
    ASSERT_TRUE(host->RunUntil([this] { return Landed(1, 1); }, 5.0));
    // Landing decides EndTurn: the switch follows 0.75 s after the decision.
    double landed = engine::Time::time;
    ASSERT_TRUE(host->RunUntil([] { return PlayersManager::ACTIVE_PLAYER == 3; }, 5.0));
    double wait = engine::Time::time - landed;
    if (cpu)
      EXPECT_NEAR(wait, 1.25, 0.05);
    else
      EXPECT_NEAR(wait, 0.75, 0.05);
    TearDown();
    SetUp();
  }
}

TEST_F(PinTest, AStruckPinGoesHomeBeforeTheStrikerContinues) {
  StartMatch({1, 3}, {3});
  Put(1, 1, 10);
  // Seat 3's position 33 is track field 13.
  Put(3, 1, 33);
  MoveWith(1, 3);
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(3, 1).goHome; }, 5.0));
  EXPECT_TRUE(PinOf(1, 1).PIN_GONE_HOME);
  EXPECT_EQ(LocalStats::EAT, 1);
  EXPECT_EQ(LocalStats::EATEN, 0);
  EXPECT_EQ(store.GetInt("EAT"), 1);
  // It travels at the yard speed and the striker's turn waits for it.
  EXPECT_EQ(PinOf(3, 1).speed1, 0.75f);
  while (PinOf(3, 1).goHome) {
    EXPECT_EQ(PlayersManager::ACTIVE_PLAYER, 1);
    EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 1);
    host->RunFrames(1);
  }
  EXPECT_TRUE(PinOf(3, 1).pinAtYard);
  EXPECT_EQ(PinOf(3, 1).pinPos, 0);
  host->RunFrames(2);
  EXPECT_FALSE(PinOf(1, 1).PIN_GONE_HOME);
  EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 0) << "the decision was taken: the turn ends";
}

TEST_F(PinTest, APinEnteringItsStartFieldStrikesWhatStandsThere) {
  StartMatch({1, 3}, {3});
  // Seat 3's position 20 is seat 1's start field; the home seat's pin is struck.
  Put(3, 1, 20);
  Put(1, 1, 15);
  Dice({6});
  TapDie(1);
  Settle();
  TapPin(1, 4);
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(3, 1).goHome; }, 5.0));
  EXPECT_TRUE(PinOf(1, 4).PIN_START_GONE_HOME);
  EXPECT_TRUE(PinOf(1, 4).pinAtStart);
  EXPECT_EQ(LocalStats::EAT, 1);
  Settle();
  EXPECT_TRUE(PinOf(3, 1).pinAtYard);
  EXPECT_EQ(Seat(1).PLAYER_MOVE_COUNT, 2) << "the entry's six earns a further throw";
}

TEST_F(PinTest, TheHomeSeatsStruckPinsCountAsEaten) {
  StartMatch({1, 3}, {3});
  Put(1, 1, 22);  // track field 22 is seat 3's position 2
  Put(3, 1, 0, true);
  Dice({2});
  TapDie(3);
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).goHome; }, 5.0));
  EXPECT_EQ(LocalStats::EATEN, 1);
  EXPECT_EQ(LocalStats::EAT, 0);
}

TEST_F(PinTest, LandingInTheFinishParksOnlyWhenEveryFieldBeyondIsTaken) {
  StartMatch({1, 3}, {3});
  Put(1, 1, 38);
  MoveWith(1, 4);
  Dice({1, 1, 1});  // seat 3's three tries
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).pinAtFinish; }, 5.0));
  EXPECT_FALSE(PinOf(1, 1).pinFinalPos) << "42 with 43 empty";
  EXPECT_TRUE(PinOf(1, 1).effect->activeSelf());
  EXPECT_EQ(Seat(1).ocupiedPositions, (std::vector<int>{42}));
  Advance(2.1);
  EXPECT_FALSE(PinOf(1, 1).effect->activeSelf());
  Settle();
  // A pin arriving behind it is judged alone: on 41 with 43 empty it is not parked either.
  Put(1, 2, 39);
  MoveWith(2, 2);
  Settle();
  EXPECT_EQ(PinOf(1, 2).pinPos, 41);
  EXPECT_FALSE(PinOf(1, 2).pinFinalPos);
  EXPECT_FALSE(PinOf(1, 1).pinFinalPos);
  // Pins already in the lane are not judged again when 43 fills.
  Put(1, 4, 43);
  PinOf(1, 4).SetIsFinalPinPosition();
  EXPECT_TRUE(PinOf(1, 4).pinFinalPos);
  EXPECT_FALSE(PinOf(1, 1).pinFinalPos);
  Put(1, 3, 40);
  Put(1, 1, 42);
  Put(1, 2, 43);
  PinOf(1, 3).SetIsFinalPinPosition();
  EXPECT_FALSE(PinOf(1, 3).pinFinalPos) << "41 is empty";
  PinOf(1, 3).pinPos = 41;
  Put(1, 3, 41);
  PinOf(1, 3).SetIsFinalPinPosition();
  EXPECT_TRUE(PinOf(1, 3).pinFinalPos);
  Put(1, 3, 30);
  PinOf(1, 3).SetIsFinalPinPosition();
  EXPECT_FALSE(PinOf(1, 3).pinFinalPos);
}

TEST_F(PinTest, AParkedHomePinEndsFlashSpeedForEveryone) {
  StartMatch({1, 3}, {1, 3});
  Put(1, 1, 40);
  PlayersManager::FLASH_SPEED_ON = true;
  EventManager::TriggerFlashSpeedOn();
  ASSERT_TRUE(Seat(3).FLASH_SPEED);
  Dice({3});
  TapDie(1);
  ASSERT_TRUE(host->RunUntil([this] { return PinOf(1, 1).pinFinalPos; }, 5.0));
  EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
  EXPECT_FALSE(Seat(3).FLASH_SPEED);
  EXPECT_EQ(Seat(3).pause, 1.0f);
  EXPECT_EQ(PinOf(3, 2).speed, 0.22f);
}

TEST_F(PinTest, APinDesignIsLoadedInItsSeatsColour) {
  StartMatch({1, 4});
  PinOf(4, 2).SetPinSprite(2);
  ASSERT_TRUE(PinOf(4, 2).pinSprite->sprite);
  EXPECT_EQ(PinOf(4, 2).pinSprite->sprite->path, "Pins/model3/4");
}

TEST_F(PinTest, ASecondTapDuringAMoveIsIgnored) {
  StartMatch({1, 3}, {3});
  Put(1, 1, 10);
  Put(1, 2, 20);
  MoveWith(1, 3);
  host->RunFrames(5);
  ASSERT_TRUE(PinOf(1, 1).move);
  TapPin(1, 1);
  Settle();
  EXPECT_EQ(PinOf(1, 1).pinPos, 13);
  EXPECT_EQ(Seat(1).tally.moves, 1);
}

TEST_F(PinTest, ATapOnAPinOfASeatWhoseTurnItIsNotTakesItsMarksAway) {
  StartMatch({1, 3}, {3});
  Put(3, 1, 10);
  PinOf(3, 1).pinSelectable = true;
  PinOf(3, 2).pinSelectable = true;
  PinOf(3, 1).PinClicked();
  EXPECT_FALSE(PinOf(3, 2).pinSelectable);
  EXPECT_FALSE(PinOf(3, 1).move);
}

}  // namespace
}  // namespace brisquel
