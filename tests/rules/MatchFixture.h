#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "app/UIManager.h"
#include "cli/App.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/UiInput.h"
#include "rules/BoardLayout.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/GameScene.h"
#include "scene/ScriptHooks.h"
#include "services/AdsManager.h"
#include "settings/Settings.h"

namespace brisquel::testing {

/// The real game scene on the headless clock with an in-memory settings store: seats are set up
/// through the stored keys, a match starts as the play button starts it, and pins can be put
/// anywhere before the first throw so that a test starts from the state it is about.
class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    Pin::ResetStatics();
    engine::Audio::ClearRecords();
    engine::Random::ClearForced();
    engine::Random::Seed(1);
    engine::Resources::SetRoots({App::AssetRoot()});
    engine::Prefs::Install(&store);
    store.SetInt("FirstRun", 1);
  }

  void TearDown() override {
    host.reset();
    scene.reset();
    engine::Prefs::Install(nullptr);
    engine::Random::ClearForced();
  }

  void Launch() {
    scene = std::make_unique<engine::Scene>();
    host = std::make_unique<engine::headless::HeadlessHost>(*scene);
    scene->BeginLoad();
    BuildGameScene(*scene);
    scene->EndLoad();
    host->RunFrames(1);
  }

  /// Stores `seats` as switched on (the others off) and gives `cpu` robot avatars.
  void StoreSeats(const std::vector<int>& seats, const std::vector<int>& cpu) {
    for (int id = 1; id <= 4; ++id) {
      bool on = std::find(seats.begin(), seats.end(), id) != seats.end();
      bool robot = std::find(cpu.begin(), cpu.end(), id) != cpu.end();
      store.SetInt(settings::kSeatOn.Key(id), on ? 1 : 0);
      store.SetInt(settings::kSeatAvatar.Key(id), robot ? 16 + id : id);
    }
  }

  /// Switches on `seats` (the others off), gives `cpu` robot avatars, launches and presses play.
  void StartMatch(std::vector<int> seats, std::vector<int> cpu = {}) {
    StoreSeats(seats, cpu);
    Launch();
    GameManager::instance->uiManager->Play();
    Players().SetPlayers();
    host->RunFrames(1);
  }

  PlayersManager& Players() {
    return *GameManager::instance->gameObject().GetComponent<PlayersManager>();
  }
  WinnerManager& Winners() {
    return *GameManager::instance->gameObject().GetComponent<WinnerManager>();
  }
  Player& Seat(int id) { return *PlayersManager::allPlayers[static_cast<std::size_t>(id - 1)]; }
  /// Pin k (1 to 4) of a seat.
  Pin& PinOf(int id, int k) { return *Seat(id).pins[static_cast<std::size_t>(k - 1)]; }

  /// Puts a pin on path position `pos` as if it had moved there; `justEntered` for a pin that
  /// has not moved since it entered its start field.
  void Put(int id, int k, int pos, bool justEntered = false) {
    Pin& p = PinOf(id, k);
    p.pinAtYard = false;
    p.pinPos = pos;
    p.pinAtStart = justEntered;
    p.pinAtFinish = pos >= 40;
    p.pin->localPosition = Seat(id).waypoints[static_cast<std::size_t>(pos)];
    Player& s = Seat(id);
    s.ocupiedPositions.clear();
    for (Pin* q : s.pins) {
      if (q->pinAtFinish) s.ocupiedPositions.push_back(q->pinPos);
    }
    std::sort(s.ocupiedPositions.begin(), s.ocupiedPositions.end());
  }
  /// Puts a pin in the finish and parks it.
  void Park(int id, int k, int pos) {
    Put(id, k, pos);
    PinOf(id, k).pinFinalPos = true;
  }

  /// A person's tap, delivered in the next frame.
  engine::UiResult Tap(engine::GameObject* object) {
    auto result = std::make_shared<engine::UiResult>(engine::UiResult::Missed);
    host->input().Queue(
        [object, result](engine::Scene&) { *result = engine::UiInput::Click(*object); });
    host->RunFrames(1);
    return *result;
  }
  engine::UiResult TapDie(int id) { return Tap(DieObject(*scene, id)); }
  engine::UiResult TapPin(int id, int k) { return Tap(PinObject(*scene, id, k)); }

  /// Forces die faces 1 to 6 for the next draws.
  static void Dice(std::initializer_list<int> faces) {
    for (int f : faces) engine::Random::Force(f - 1);
  }

  /// Runs until nothing is pending; fails the test when it does not settle.
  void Settle(double maxSeconds = 600.0) {
    ASSERT_TRUE(host->RunUntil([this] { return MatchSettled(*scene); }, maxSeconds))
        << "the match did not settle";
  }
  void Advance(double seconds) { host->Advance(seconds); }

  /// Sound ids played since the last call.
  std::vector<int> Sounds() {
    std::vector<int> ids;
    const auto& rec = engine::Audio::Records();
    for (std::size_t i = soundsSeen; i < rec.size(); ++i) {
      ids.push_back(AudioManager::SoundIdOfClip(rec[i].clip));
    }
    soundsSeen = rec.size();
    return ids;
  }

  engine::MemoryPrefsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::headless::HeadlessHost> host;
  engine::LogCapture log;
  std::size_t soundsSeen = 0;
};

}  // namespace brisquel::testing
