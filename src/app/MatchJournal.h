#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/MatchJournalRecord.h"
#include "engine/Component.h"
#include "rules/MatchDecision.h"
#include "settings/Settings.h"

namespace engine {
class Loop;
}

namespace brisquel {

class PlayersManager;
class UIManager;

/// Keeps the match in progress in the settings store as it happens, so that a match survives
/// whatever ends the process: at the match start the random stream's position, the settings and
/// the statistics; then every decision a person makes and flash speed coming on, each written and
/// saved at once. The next launch offers the match on the main menu; going on replays it on the
/// virtual clock, without drawing or sound, up to its last decision. Finishing, leaving or
/// declining the match clears the journal; one that does not replay is set aside with one error
/// line. On the central application object.
class MatchJournal : public engine::Component {
 public:
  static constexpr const char* kKey = settings::kMatchJournal.Key();
  /// Where a journal that cannot be replayed is kept, for a look; nothing reads it.
  static constexpr const char* kSetAsideKey = settings::kMatchJournalSetAside.Key();
  /// Game seconds the replay waits for a decision to become possible before it gives up.
  static constexpr double kMaxWaitSeconds = 3600.0;
  /// The replay's frames, as the headless host runs them.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  PlayersManager* players = nullptr;
  UIManager* ui = nullptr;
  /// The question on the main menu.
  engine::GameObject* panelResume = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The question is shown: a journal waits for an answer.
  bool Offered() const { return offered; }
  /// Going on with the match: replays it and shows the board as it was. False, with the journal
  /// set aside and the menu shown, when it does not replay.
  bool ResumeYes();
  /// Declining: the journal is cleared.
  void ResumeNo();

  /// The board's state that each decision is checked against: pins, turn, throws and counters.
  static std::uint64_t BoardDigest();
  /// The dice's random draws since the match start.
  std::uint64_t MatchDraws() const;

 private:
  void TriggerGameStart();
  void TriggerGameOver();
  void TriggerFlashSpeedOn();
  void OnDecision(const MatchDecision& decision);
  void Write();
  void Clear();
  void SetAside(const std::string& why);
  void ApplySettings();
  /// Runs frames of the virtual clock until `done` holds; false when the wait is too long.
  bool RunUntil(engine::Loop& loop, const std::function<bool()>& done);
  /// Replays the record's entries; the reason it could not, or empty.
  std::string ReplayEntries();

  std::optional<MatchJournalRecord> record;
  bool offered = false;
  bool recording = false;
  bool replaying = false;
  /// The decision the replay expects the rules to report next, and whether they did.
  std::size_t expected = 0;
  std::string mismatch;
  std::uint64_t startProduced = 0;
  std::uint64_t startForced = 0;
};

}  // namespace brisquel
