/*
 * Keeps a running match in the settings store and can rebuild it by playing it again. At game
 * start it notes the random seed and position, the rules and the seats; OnDecision then appends
 * each die or pin choice and Write stores the whole record. After a restart Start offers what it
 * finds, and ResumeYes restores the settings, seeks the random stream and lets ReplayEntries tap
 * through the entries, while OnDecision switches from recording to comparing. The flags offered,
 * recording and replaying decide which of these paths an event takes.
 */
#include "app/MatchJournal.h"

#include <array>

#include "app/EventManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/TableRotate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "rules/LocalStats.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {

using Kind = MatchJournalRecord::Kind;

// Byte-wise hash in the manner of FNV-1a: xor, then multiply. The start value and multiplier shape
// the digests kept in journal entries, so changing either would make existing journals fail to
// match.
struct Fnv {
  std::uint64_t h = 1469598103934665603ULL;
  void Add(long long v) {
    for (int i = 0; i < 8; ++i) {
      // Feeds the lowest byte first, eight per value whatever its size: 300 goes in as 44, 1 and
      // six zeros.
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
      h *= 1099511628211ULL;
    }
  }
};

std::array<int*, 5> Stats() {
  return {&LocalStats::SIX, &LocalStats::EAT, &LocalStats::EATEN, &LocalStats::WIN,
          &LocalStats::LOSE};
}

Player* SeatOf(int id) {
  return id >= 1 && id <= 4 ? PlayersManager::allPlayers[static_cast<std::size_t>(id - 1)]
                            : nullptr;
}

// What a person's tap on the entry's die or pin needs, as the tap itself would find it.
engine::GameObject* TapTarget(const MatchJournalRecord::Entry& e) {
  Player* seat = SeatOf(e.seat);
  if (!seat || !seat->gameObject().activeInHierarchy()) return nullptr;
  if (e.kind == Kind::Die) {
    // A CPU seat's die can be tapped only until the first die of the match has been touched.
    bool can = seat->ready && !(seat->isCPu && PlayersManager::firstDiceTouched) && seat->dice &&
               seat->dice->interactable && seat->dice->gameObject().activeInHierarchy();
    return can ? seat->DiceObject() : nullptr;
  }
  // Only pin entries get here. A flash entry has pin -1, which would index outside the array, and
  // ReplayEntries handles those before it asks for a target.
  Pin* pin = seat->pins[static_cast<std::size_t>(e.pin)];
  bool can = pin && pin->pinSelectable && pin->Touchable() && pin->pinButton &&
             pin->pinButton->gameObject().activeInHierarchy() &&
             PlayersManager::ACTIVE_PLAYER == e.seat;
  return can ? &pin->pinButton->gameObject() : nullptr;
}

}  // namespace

void MatchJournal::Start() {
  if (!settings::kMatchJournal.Has()) return;
  std::string why;
  record = MatchJournalRecord::Parse(settings::kMatchJournal.Get(), why);
  if (!record) {
    SetAside(why);
    return;
  }
  offered = true;
  if (panelResume) panelResume->SetActive(true);
}

void MatchJournal::OnEnable() {
  EventManager::onGameStart += Bind<&MatchJournal::TriggerGameStart>(this);
  EventManager::onGameEnd += Bind<&MatchJournal::TriggerGameOver>(this);
  EventManager::onGameLeaved += Bind<&MatchJournal::TriggerGameOver>(this);
  EventManager::onFlashSpeedOn += Bind<&MatchJournal::TriggerFlashSpeedOn>(this);
  if (players) {
    // A single callback rather than an event slot, so OnDisable clears it outright; it captures
    // this object and must not outlive it.
    players->onDecision = [this](const MatchDecision& d) { OnDecision(d); };
  }
}

void MatchJournal::OnDisable() {
  EventManager::onGameStart -= Bind<&MatchJournal::TriggerGameStart>(this);
  EventManager::onGameEnd -= Bind<&MatchJournal::TriggerGameOver>(this);
  EventManager::onGameLeaved -= Bind<&MatchJournal::TriggerGameOver>(this);
  EventManager::onFlashSpeedOn -= Bind<&MatchJournal::TriggerFlashSpeedOn>(this);
  if (players) players->onDecision = nullptr;
}

// Condenses the state of seats and pins into one number, so that two boards can be compared
// without storing them. The order of the Add calls is part of the result, and empty seats or pins
// add nothing.
std::uint64_t MatchJournal::BoardDigest() {
  Fnv f;
  f.Add(PlayersManager::ACTIVE_PLAYER);
  f.Add(PlayersManager::firstDiceTouched ? 1 : 0);
  for (Player* p : PlayersManager::allPlayers) {
    if (!p) continue;
    for (long long v :
         {static_cast<long long>(p->PLAYER_FINISHED), static_cast<long long>(p->PLACE),
          static_cast<long long>(p->DICE_THROW_REPEAT), static_cast<long long>(p->DICE_SIX_REPEAT),
          static_cast<long long>(p->PLAYER_MOVE_COUNT), static_cast<long long>(p->SIX_ROLLS_COUNT),
          static_cast<long long>(p->finalSide)}) {
      f.Add(v);
    }
  }
  for (Pin* p : PlayersManager::allPins) {
    if (!p) continue;
    f.Add(p->pinPos);
    f.Add(p->pinAtYard ? 1 : 0);
    f.Add(p->pinAtFinish ? 1 : 0);
  }
  return f.h;
}

// Counts draws from the match's start: at 1012 produced after a start at 1000 it gives 12. Being
// relative, the number can be compared with a replay's, where ResumeYes takes the start from the
// record.
std::uint64_t MatchJournal::MatchDraws() const {
  return engine::Random::Produced() - startProduced + engine::Random::ForcedTaken() - startForced;
}

void MatchJournal::TriggerGameStart() {
  if (replaying) return;
  // A match offered but not answered is given up by starting another.
  offered = false;
  if (panelResume) panelResume->SetActive(false);
  MatchJournalRecord rec;
  rec.seed = engine::Random::SeedValue();
  rec.produced = engine::Random::Produced();
  startProduced = rec.produced;
  startForced = engine::Random::ForcedTaken();
  // A step outside 0 to 3 is recorded as 0.
  rec.tableStep = TableRotate::step >= 0 && TableRotate::step <= 3 ? TableRotate::step : 0;
  rec.rules = GameManager::GAME_MODE;
  rec.autoMove = PlayersManager::AUTO_MOVE == 1 ? 1 : 0;
  rec.aiControl = Player::AI_CONTROL;
  rec.homeBoost = Player::HOME_PLAYER_BOOST;
  rec.dice1Blocked = Player::DICE_ONE_BLOCKED;
  std::array<std::string*, 4> names{};
  if (players) names = players->DefaultNames();
  for (std::size_t i = 0; i < 4; ++i) {
    auto& seat = rec.seats[i];
    seat.on = UIManager::enabledPlayers[i];
    seat.avatar = settings::kSeatAvatar.Get(static_cast<int>(i) + 1);
    if (seat.avatar < 1) seat.avatar = PlayersManager::kSeats[i].defaultAvatar;
    seat.name = names[i] ? *names[i] : PlayersManager::kSeats[i].defaultName;
  }
  auto stats = Stats();
  for (std::size_t i = 0; i < stats.size(); ++i) rec.stats[i] = *stats[i];
  record = rec;
  recording = true;
  Write();
}

// Hears both a finished and a left match: neither is to be resumed, so the stored text goes.
void MatchJournal::TriggerGameOver() {
  if (replaying) return;
  recording = false;
  Clear();
}

void MatchJournal::TriggerFlashSpeedOn() {
  if (replaying || !recording || !record) return;
  record->entries.push_back({Kind::Flash, 0, -1, MatchDraws(), 0, 0});
  Write();
}

void MatchJournal::OnDecision(const MatchDecision& d) {
  // Built the same way in both modes, so that a recorded and a replayed decision can be compared
  // directly. A die carries pin -1 and the table step, a pin its index and step 0.
  MatchJournalRecord::Entry entry{d.kind == MatchDecision::Kind::Die ? Kind::Die : Kind::Pin,
                                  d.seat,
                                  d.kind == MatchDecision::Kind::Die ? -1 : d.pin,
                                  MatchDraws(),
                                  d.kind == MatchDecision::Kind::Die ? TableRotate::step : 0,
                                  BoardDigest()};
  if (replaying) {
    // The rules report the replayed tap: it must be the one the journal holds, on the same board.
    if (!record || expected >= record->entries.size()) {
      mismatch = "a decision the journal does not hold";
    } else if (!(record->entries[expected] == entry)) {
      mismatch = "decision " + std::to_string(expected + 1) + " met another board";
    }
    ++expected;
    return;
  }
  if (!recording || !record) return;
  record->entries.push_back(entry);
  Write();
}

void MatchJournal::Write() {
  if (!record) return;
  // Forced results (scripts) are not part of the stream: such a match could not replay.
  if (engine::Random::ForcedTaken() != startForced) {
    engine::Log::Info("MATCH JOURNAL OFF: FORCED DICE");
    recording = false;
    record.reset();
    Clear();
    return;
  }
  settings::kMatchJournal.Set(record->ToText());
  engine::Prefs::Save();
}

void MatchJournal::Clear() {
  if (!settings::kMatchJournal.Has()) return;
  settings::kMatchJournal.Delete();
  engine::Prefs::Save();
}

void MatchJournal::SetAside(const std::string& why) {
  engine::Log::Error("Match journal set aside: " + why);
  // Copied before the delete and saved once after both, so the text is kept under the second key.
  settings::kMatchJournalSetAside.Set(settings::kMatchJournal.Get());
  settings::kMatchJournal.Delete();
  engine::Prefs::Save();
  record.reset();
  offered = false;
  recording = false;
  if (panelResume) panelResume->SetActive(false);
}

void MatchJournal::ResumeNo() {
  offered = false;
  if (panelResume) panelResume->SetActive(false);
  record.reset();
  Clear();
}

// Puts back the conditions the match began under, in the live values and, for many of them, in the
// store too. It needs a record, which ResumeYes checks for.
void MatchJournal::ApplySettings() {
  const MatchJournalRecord& rec = *record;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& seat = rec.seats[i];
    const int id = static_cast<int>(i) + 1;
    settings::kSeatOn.Set(id, seat.on ? 1 : 0);
    settings::kSeatAvatar.Set(id, seat.avatar);
    settings::kSeatName.Set(id, seat.name);
  }
  GameManager::GAME_MODE = rec.rules;
  settings::kRules.Set(rec.rules);
  PlayersManager::AUTO_MOVE = rec.autoMove;
  settings::kAutoMove.Set(rec.autoMove);
  Player::AI_CONTROL = rec.aiControl;
  Player::HOME_PLAYER_BOOST = rec.homeBoost;
  Player::DICE_ONE_BLOCKED = rec.dice1Blocked;
  TableRotate::step = rec.tableStep;
  settings::kTableStep.Set(rec.tableStep);
  // The replay counts the match's statistics again from where they stood at its start.
  auto stats = Stats();
  // If SIX stood at 7 at the start and is 9 now, it returns to 7 and the two replayed sixes bring
  // it back to 9.
  for (std::size_t i = 0; i < stats.size(); ++i) *stats[i] = rec.stats[i];
  LocalStats::SaveLocalStats();
  engine::Prefs::Save();
}

// Runs frames until the condition holds, a mismatch turns up or the time limit is used up. The
// condition is tested before each frame, so one that already holds costs none, and once more after
// the last.
bool MatchJournal::RunUntil(engine::Loop& loop, const std::function<bool()>& done) {
  constexpr float dt = kFrameSeconds;
  auto frames = static_cast<long>(kMaxWaitSeconds / static_cast<double>(dt));
  for (long i = 0; i < frames; ++i) {
    if (done()) return true;
    if (!mismatch.empty()) return false;
    // Frames in which only pins travel or nothing happens are jumped, as the headless host does.
    if (loop.Jump(dt, 1) == 0) loop.Frame(dt);
  }
  return done();
}

std::string MatchJournal::ReplayEntries() {
  // One loop for the whole replay, so that its fixed steps fall as in one run of frames.
  engine::Loop loop(scene());
  loop.SetLean(true);
  for (std::size_t i = 0; i < record->entries.size(); ++i) {
    const auto& e = record->entries[i];
    std::string which = "entry " + std::to_string(i + 1);
    if (e.kind == Kind::Flash) {
      if (!RunUntil(loop, [this, &e] { return MatchDraws() >= e.draws; })) {
        return which + " never came";
      }
      PlayersManager::FLASH_SPEED_ON = true;
      if (ui && ui->buttonFlashVideo) ui->buttonFlashVideo->SetActive(false);
      EventManager::TriggerFlashSpeedOn();
      continue;
    }
    if (!RunUntil(loop, [&e] { return TapTarget(e) != nullptr; })) {
      return which + (mismatch.empty() ? " never became possible" : ": " + mismatch);
    }
    // Before the first throw the board may have been turned to another home seat.
    Player* seat = SeatOf(e.seat);
    // The recorded step takes four values, so four clicks bound the search even if the wanted one
    // never comes up.
    for (int turns = 0; e.kind == Kind::Die && !PlayersManager::firstDiceTouched &&
                        TableRotate::step != e.tableStep && turns < 4;
         ++turns) {
      if (seat && seat->rotateTable) engine::UiInput::Click(*seat->rotateTable);
    }
    std::size_t before = expected;
    engine::UiInput::Click(*TapTarget(e));
    if (!mismatch.empty()) return which + ": " + mismatch;
    // The tap must report one decision before Click returns: a count of 4 has to become 5, and
    // anything else ends the replay.
    if (expected != before + 1) return which + " did nothing";
  }
  return {};
}

bool MatchJournal::ResumeYes() {
  if (!offered || !record) return false;
  offered = false;
  if (panelResume) panelResume->SetActive(false);
  ApplySettings();
  if (players) {
    players->LoadMode();
    players->SetMode();
  }
  // Set before SetPlayers, so that events of the match being rebuilt are compared or ignored
  // instead of recorded over the record being read.
  replaying = true;
  expected = 0;
  mismatch.clear();
  int sound = GameManager::soundOn;
  // The replay is heard as little as it is seen.
  GameManager::soundOn = 1;
  // Sought only after LoadMode and SetMode, so that draws of theirs, if any, cannot shift the
  // match's stream.
  engine::Random::SeekTo(record->seed, record->produced);
  startProduced = record->produced;
  startForced = engine::Random::ForcedTaken();
  // Nothing is drawn meanwhile: the interface's layout of every frame would be idle work.
  auto* canvas = ui ? ui->GetComponent<engine::Canvas>() : nullptr;
  bool laidOut = canvas && canvas->enabled();
  if (laidOut) canvas->SetEnabled(false);
  if (ui) ui->ShowPanelMain(false);
  if (players) players->SetPlayers();
  std::string why = ReplayEntries();
  // The canvas and the sound state are restored before the result is looked at, so success and
  // failure both end with them back.
  if (laidOut) canvas->SetEnabled(true);
  GameManager::soundOn = sound;
  replaying = false;
  if (!why.empty()) {
    SetAside(why);
    EventManager::TriggerGameLeaved();
    if (ui) {
      ui->ShowPanelGame(false);
      ui->ShowPanelMain(true);
    }
    return false;
  }
  // The record still holds the replayed entries, so new decisions are appended to them.
  recording = true;
  engine::Log::Info("MATCH RESUMED");
  return true;
}

}  // namespace brisquel
