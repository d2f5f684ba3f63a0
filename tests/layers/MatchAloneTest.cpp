// The match plays with nothing above it: this test links the rules library and the headless
// engine alone, and hears the match only through its events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/SoundIds.h"

namespace brisquel {
namespace {

struct MatchAloneTest : ::testing::Test {
  void SetUp() override {
    MatchEvents::ResetStatics();
    Player::ResetStatics();
    PlayersManager::ResetStatics();
    engine::Time::Reset();
    MatchEvents::onSoundRequested += {this, &kSounds, [this](int s) { sounds.push_back(s); }};
    MatchEvents::onSwitchPlayer += {this, &kSwitches, [this](int p) { switches.push_back(p); }};
  }
  void TearDown() override { MatchEvents::ResetStatics(); }

  Player& Seat(int id) {
    auto& seat = scene.CreateObject("player" + std::to_string(id)).AddComponent<Player>();
    seat.playerId = id;
    return seat;
  }

  static inline const char kSounds = 0;
  static inline const char kSwitches = 0;
  std::vector<int> sounds;
  std::vector<int> switches;
  engine::Scene scene;
  engine::headless::HeadlessHost host{scene};
};

// The third six of a turn is lost: the seat asks for the no-move sound and, after its pause, hands
// the die to the next seat in play. Flash speed takes the pause away for a CPU seat only.
TEST_F(MatchAloneTest, AThirdSixIsLostAndTheTurnPassesAfterTheSeatsPause) {
  struct Case {
    const char* what;
    bool cpu;
    bool flash;
    double pause;
  };
  for (const Case& c : {Case{"a person", false, false, 1.0}, Case{"a CPU seat", true, false, 1.0},
                        Case{"a person at flash speed", false, true, 1.0},
                        Case{"a CPU seat at flash speed", true, true, 0.0}}) {
    sounds.clear();
    switches.clear();
    PlayersManager::activePlayers = {1, 3};
    PlayersManager::ACTIVE_PLAYER = 1;
    Player& seat = Seat(1);
    seat.PlayerIsCpu(c.cpu);
    host.RunFrames(1);
    if (c.flash) MatchEvents::TriggerFlashSpeedOn();
    seat.DICE_SIX_REPEAT = 3;
    seat.PerformDiceAction(ActionManager::Action::EndTurn);
    EXPECT_EQ(sounds, std::vector<int>{SoundIds::SOUND_NO_MOVE}) << c.what;
    if (c.pause > 0) {
      host.Advance(c.pause - 0.1);
      EXPECT_TRUE(switches.empty()) << c.what << ": passed before the pause";
    }
    host.Advance(0.2);
    EXPECT_EQ(switches, std::vector<int>{3}) << c.what;
    scene.Destroy(seat.gameObject());
    host.RunFrames(1);
  }
}

}  // namespace
}  // namespace brisquel
