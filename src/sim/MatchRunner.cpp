#include "sim/MatchRunner.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/CoinCountUp.h"
#include "app/EventManager.h"
#include "app/GameManager.h"
#include "app/MatchJournal.h"
#include "app/ProcessState.h"
#include "app/UIManager.h"
#include "board/TurnMarker.h"
#include "engine/Audio.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PrefsValues.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "rules/DiceReport.h"
#include "rules/Pin.h"
#include "rules/PinMotion.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/GameScene.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "settings/Settings.h"

namespace brisquel::sim {

namespace {

// A settings store that keeps nothing: a simulated match starts from the same settings every
// time, and the stores that write to disk would cost more than the match itself.
class ScratchStore final : public engine::PrefsStore {
 public:
  int GetInt(const std::string& key, int d) const override { return values.GetInt(key, d); }
  float GetFloat(const std::string& key, float d) const override { return values.GetFloat(key, d); }
  std::string GetString(const std::string& key, const std::string& d) const override {
    return values.GetString(key, d);
  }
  void SetInt(const std::string& key, int v) override { values.Set(key, v); }
  void SetFloat(const std::string& key, float v) override { values.Set(key, v); }
  void SetString(const std::string& key, const std::string& v) override { values.Set(key, v); }
  bool HasKey(const std::string& key) const override { return values.Has(key); }
  void DeleteKey(const std::string& key) override { values.Erase(key); }
  void DeleteAll() override { values.Clear(); }
  void Save() override {}
  std::vector<std::tuple<std::string, std::string, std::string>> Entries() const override {
    return values.Entries();
  }

 private:
  engine::PrefsValues values;
};

void WriteSettings(engine::PrefsStore& store, const MatchConfig& config) {
  // Not a first launch: no device language, no first-run grants.
  store.SetInt(settings::kFirstRun.Key(), 1);
  // Muted: a field's pause is then the short one, and no clip length enters the game time.
  store.SetInt(settings::kSoundState.Key(), 1);
  store.SetInt(settings::kRules.Key(), config.rules);
  store.SetInt(settings::kTableStep.Key(), 0);
  std::vector<int> inPlay = SeatsInPlay(config.seats);
  for (int id = 1; id <= 4; ++id) {
    bool on = std::find(inPlay.begin(), inPlay.end(), id) != inPlay.end();
    store.SetInt(settings::kSeatOn.Key(id), on ? 1 : 0);
    // The robot avatars 17 to 20: every seat is played by the CPU.
    store.SetInt(settings::kSeatAvatar.Key(id), 16 + id);
  }
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// One scene on which matches are played one after another. The first match of a table starts
// from a fresh process state and scene; each later one goes back to the players panel as "play
// again" does and puts back everything a fresh start would have: the clock, the random source,
// the settings, the game's statics of a match start, and no pending step of the match before.
class Match {
 public:
  Match(const MatchConfig& config, std::uint64_t seed) : config(config), seed(seed) {
    ResetProcessState();
    Seed(seed);
    // Nothing is drawn or heard: no picture or sound is read from disk.
    engine::Resources::SetRoots({});
    engine::Prefs::Install(&store);
    scene = std::make_unique<engine::Scene>();
    NewHost();
    scene->BeginLoad();
    BuildGameScene(*scene);
    scene->EndLoad();
    // Muted and unwatched: a pin's fields and their pauses are jumped over with the clock.
    if (auto* motion = scene->FindObjectOfType<PinMotion>(true))
      motion->coastPauses = config.timeJump;
    // Nobody sees whose turn it is, and no simulated match is ever resumed.
    if (auto* marker = scene->FindObjectOfType<TurnMarker>(true)) marker->SetEnabled(false);
    if (auto* journal = scene->FindObjectOfType<MatchJournal>(true)) journal->SetEnabled(false);
    // No ad, notice or coin count is shown.
    if (auto* ads = scene->FindObjectOfType<AdsManager>(true)) ads->SetEnabled(false);
    if (auto* remote = scene->FindObjectOfType<RemoteServicesManager>(true))
      remote->SetEnabled(false);
    if (auto* coins = scene->FindObjectOfType<CoinCountUp>(true)) coins->SetEnabled(false);
  }

  ~Match() {
    host.reset();
    scene.reset();
    engine::Prefs::Install(nullptr);
  }

  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  /// Makes the scene ready for a new match played from `nextSeed`.
  void Recycle(std::uint64_t nextSeed) {
    seed = nextSeed;
    GameManager* game = GameManager::instance;
    // The winner panel's "play again", but for its set-up of the seats, which Play does.
    game->uiManager->BackToPlayersPanel();
    // Deadlines are on the clock of the match before: none of its steps outlives it.
    scene->steps().Clear();
    engine::MainThread::Clear();
    engine::Time::Reset();
    Player::ResetStatics();
    PlayersManager::FLASH_SPEED_ON = false;
    Seed(nextSeed);
    NewHost();
  }

  MatchRecord Play(std::int64_t index) {
    host->RunFrames(1);
    // The interface is laid out once; with nothing drawn its per-frame layout is idle work.
    if (auto* canvas = scene->FindObjectOfType<engine::Canvas>()) canvas->SetEnabled(false);
    Player::AI_CONTROL = config.aiControl;
    Player::HOME_PLAYER_BOOST = config.homeBoost;
    Player::DICE_ONE_BLOCKED = config.dice1Blocked;

    GameManager* game = GameManager::instance;
    auto* players = game->gameObject().GetComponent<PlayersManager>();
    auto* winners = game->gameObject().GetComponent<WinnerManager>();
    game->uiManager->Play();
    players->SetPlayers();
    host->RunFrames(1);

    Player* first = FirstSeat();
    engine::GameObject* die = first->DiceObject();
    // The tap that UiInput::Click gives, but for its walk of the whole scene for a text field in
    // editing to close: nothing types in a simulated match.
    host->input().Queue([die](engine::Scene&) {
      engine::Selectable* target =
          die->activeInHierarchy() ? engine::UiInput::HandlerOf(*die) : nullptr;
      if (target && target->IsInteractable()) target->OnPointerClick(die->Position());
    });
    host->RunFrames(1);
    double start = engine::Time::time;
    if (config.flash) {
      PlayersManager::FLASH_SPEED_ON = true;
      EventManager::TriggerFlashSpeedOn();
    }
    engine::GameObject* panel = winners->winner;
    bool ended = RunUntil([panel] { return panel->activeInHierarchy(); }, config.maxGameSeconds);

    MatchRecord record;
    record.match = index;
    record.seed = seed;
    record.stuck = !ended;
    record.gameSeconds = engine::Time::time - start;
    const DiceReport* dice = game->gameObject().GetComponent<DiceReport>();
    for (int id : PlayersManager::activePlayers) {
      const Player& p = *players->Seat(id);
      SeatRecord s{id,
                   p.PLACE,
                   p.tally.turns,
                   p.tally.moves,
                   p.tally.throws,
                   p.tally.sixesDrawn,
                   p.tally.sixesShown,
                   p.tally.strikesMade,
                   p.tally.strikesSuffered};
      if (dice) {
        s.faces = dice->Match(id).faces;
        s.sixesReplaced = dice->Match(id).replaced;
      }
      record.turns += s.turns;
      record.moves += s.moves;
      record.throws += s.throws;
      record.seats.push_back(s);
    }
    return record;
  }

 private:
  void Seed(std::uint64_t value) {
    Pin::ResetStatics();
    engine::Audio::ClearRecords();
    engine::Random::ClearForced();
    engine::Random::Seed(value);
    store.DeleteAll();
    WriteSettings(store, config);
  }

  void NewHost() {
    host.reset();
    host = std::make_unique<engine::headless::HeadlessHost>(*scene);
    host->SetTimeJump(config.timeJump);
    // Nothing but the match runs here: no tap, no layout, no watcher has work of its own.
    host->loop().SetLean(config.timeJump);
    host->loop().SetTicksUnseen(config.timeJump);
    // Every match of the table starts its clock empty and takes the same fixed steps.
    host->loop().SetAccumulatorRun(&accumulatorRun);
  }

  Player* FirstSeat() const {
    const auto& inPlay = PlayersManager::activePlayers;
    std::size_t pick = 0;
    if (config.firstRandom) pick = static_cast<std::size_t>(Mix(seed) % inPlay.size());
    return PlayersManager::allPlayers[static_cast<std::size_t>(inPlay[pick] - 1)];
  }

  // The host's frames; with the clock jump, each stretch in which nothing but pin travel happens
  // is jumped over in one go. The clock still takes each frame's step, so the results are those
  // of running every frame.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    constexpr float dt = engine::headless::HeadlessHost::kFrameSeconds;
    long maxFrames = std::lround(maxSeconds / static_cast<double>(dt));
    engine::Loop& loop = host->loop();
    long frame = 0;
    while (frame < maxFrames) {
      if (done()) return true;
      // A jump ends where a frame must run, so none is asked twice; or with a frame of due steps
      // that it ran, after which the next may be jumped again.
      if (config.timeJump) {
        frame += loop.Jump(dt, maxFrames - frame);
        if (loop.JumpRanFrame()) continue;
      }
      if (frame >= maxFrames) break;
      loop.Frame(dt);
      ++frame;
    }
    return done();
  }

  MatchConfig config;
  std::uint64_t seed;
  ScratchStore store;
  engine::AccumulatorRun accumulatorRun;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::headless::HeadlessHost> host;
};

}  // namespace

std::vector<int> SeatsInPlay(int seats) {
  switch (seats) {
    case 2:
      return {1, 3};
    case 3:
      return {1, 2, 3};
    default:
      return {1, 2, 3, 4};
  }
}

MatchRecord PlayMatch(const MatchConfig& config, std::uint64_t seed, std::int64_t match) {
  Match m(config, seed);
  return m.Play(match);
}

struct MatchTable::Impl {
  std::unique_ptr<Match> match;
};

MatchTable::MatchTable(const MatchConfig& config) : config(config), impl(new Impl) {}

MatchTable::~MatchTable() = default;

MatchRecord MatchTable::Play(std::uint64_t seed, std::int64_t match) {
  if (impl->match)
    impl->match->Recycle(seed);
  else
    impl->match = std::make_unique<Match>(config, seed);
  return impl->match->Play(match);
}

nlohmann::json MatchRecord::ToJson() const {
  nlohmann::json seatList = nlohmann::json::array();
  for (const SeatRecord& s : seats) {
    seatList.push_back({{"id", s.id},
                        {"place", s.place},
                        {"turns", s.turns},
                        {"moves", s.moves},
                        {"throws", s.throws},
                        {"sixesDrawn", s.sixesDrawn},
                        {"sixesShown", s.sixesShown},
                        {"strikesMade", s.strikesMade},
                        {"strikesSuffered", s.strikesSuffered}});
  }
  return {{"match", match}, {"seed", seed},   {"stuck", stuck},   {"gameSeconds", gameSeconds},
          {"turns", turns}, {"moves", moves}, {"throws", throws}, {"seats", seatList}};
}

nlohmann::json MatchRecord::ToWireJson() const {
  nlohmann::json j = ToJson();
  for (std::size_t i = 0; i < seats.size(); ++i) {
    j["seats"][i]["faces"] = seats[i].faces;
    j["seats"][i]["sixesReplaced"] = seats[i].sixesReplaced;
  }
  return j;
}

MatchRecord MatchRecord::FromJson(const nlohmann::json& j) {
  MatchRecord r;
  r.match = j.at("match").get<std::int64_t>();
  r.seed = j.at("seed").get<std::uint64_t>();
  r.stuck = j.at("stuck").get<bool>();
  r.gameSeconds = j.at("gameSeconds").get<double>();
  r.turns = j.at("turns").get<int>();
  r.moves = j.at("moves").get<int>();
  r.throws = j.at("throws").get<int>();
  for (const auto& s : j.at("seats")) {
    r.seats.push_back({s.at("id").get<int>(), s.at("place").get<int>(), s.at("turns").get<int>(),
                       s.at("moves").get<int>(), s.at("throws").get<int>(),
                       s.at("sixesDrawn").get<int>(), s.at("sixesShown").get<int>(),
                       s.at("strikesMade").get<int>(), s.at("strikesSuffered").get<int>()});
    if (s.contains("faces")) {
      r.seats.back().faces = s.at("faces").get<std::array<int, 6>>();
      r.seats.back().sixesReplaced = s.at("sixesReplaced").get<int>();
    }
  }
  return r;
}

}  // namespace brisquel::sim
