#include "app/MatchJournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/MatchJournalRecord.h"
#include "app/UIManager.h"
#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "scene/ScriptHooks.h"
#include "scene/Snapshot.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

using Json = nlohmann::json;

// What a match settles into and what a replay must give back exactly.
Json Board(const Json& s) {
  Json b;
  for (const char* key : {"activePlayer", "firstDiceTouched", "flashSpeedOn", "tableStep", "stats",
                          "coins", "gameMode"}) {
    b[key] = s[key];
  }
  for (const Json& seat : s["seats"]) {
    Json t;
    for (const char* key : {"active", "cpu", "home", "finished", "place", "finalSide",
                            "throwRepeat", "sixRepeat", "moveCount", "sixRolls", "name"}) {
      t[key] = seat[key];
    }
    for (const Json& pin : seat["pins"]) {
      t["pins"].push_back({pin["pos"], pin["yard"], pin["finish"], pin["parked"]});
    }
    b["seats"].push_back(t);
  }
  return b;
}

// The game on a data folder, played by the person of seat 1 against the CPU of seat 2 (or of
// the seats given), as a person would: a tap on a control, one frame for it. Nothing is laid out
// or drawn, which would cost more than the match.
class Game {
 public:
  Game(const std::filesystem::path& dir, std::uint64_t seed) : app({dir, seed, "en_US"}) {}

  void Prepare(const std::vector<int>& avatars, int rules = 1, int autoMove = 0) {
    engine::PrefsStore& s = app.Store();
    const char* on[4] = {"PlayerOneIsOn", "PlayerTwoIsOn", "PlayerThreeIsOn", "PlayerFourIsOn"};
    for (std::size_t i = 0; i < 4; ++i) {
      int avatar = i < avatars.size() ? avatars[i] : 0;
      s.SetInt(on[i], avatar > 0 ? 1 : 0);
      if (avatar > 0) s.SetInt(settings::kSeatAvatar.Key(static_cast<int>(i) + 1), avatar);
    }
    s.SetInt("FirstRun", 1);
    s.SetInt("RULES", rules);
    s.SetInt("AUTOMOVE", autoMove);
    s.SetInt("SoundState", 1);
    s.Save();
  }
  void Launch() {
    app.Launch();
    if (auto* c = GameManager::instance->uiManager->GetComponent<engine::Canvas>()) {
      c->SetEnabled(false);
    }
  }
  engine::Scene& Scene() { return app.GetScene(); }
  Json State() { return Snapshot(app.GetScene()); }
  MatchJournal* Journal() {
    return GameManager::instance->gameObject().GetComponent<MatchJournal>();
  }

  bool TapNamed(const std::string& name) {
    auto found = Scene().FindAllByName(name);
    return !found.empty() && Tap(found.front());
  }
  bool Tap(engine::GameObject* o) {
    if (!o) return false;
    engine::UiResult result = engine::UiResult::Missed;
    app.Host().input().Queue([o, &result](engine::Scene&) { result = engine::UiInput::Click(*o); });
    app.RunFrames(1);
    return result == engine::UiResult::Done;
  }
  void StartMatch() {
    ASSERT_TRUE(TapNamed("Play"));
    ASSERT_TRUE(TapNamed("playButton"));
  }
  bool Settle() {
    return app.Host().RunUntil([this] { return MatchSettled(Scene()) || Over(); }, 600.0);
  }
  bool Over() { return State()["winner"]["shown"].get<bool>(); }

  /// The person's next decision once the match has settled: the die when it waits, else the
  /// first marked pin. False when there is none.
  bool Decide(int seatId = 1) {
    Player* seat = PlayersManager::allPlayers[static_cast<std::size_t>(seatId - 1)];
    if (seat->ready && seat->DiceShown() && seat->dice->interactable) {
      return Tap(DieObject(Scene(), seatId));
    }
    for (int k = 1; k <= 4; ++k) {
      Pin* pin = seat->pins[static_cast<std::size_t>(k - 1)];
      if (pin->pinSelectable && pin->Touchable()) return Tap(PinObject(Scene(), seatId, k));
    }
    return false;
  }
  void Restart() { Launch(); }

  App app;
};

struct Outcome {
  Json board;
  int decisions = 0;
};

Outcome PlayThrough(Game& g) {
  Outcome o;
  while (o.decisions < 2000) {
    if (!g.Settle()) {
      ADD_FAILURE() << "did not settle";
      break;
    }
    if (g.Over()) break;
    if (!g.Decide()) {
      ADD_FAILURE() << "no decision to make";
      break;
    }
    ++o.decisions;
  }
  o.board = Board(g.State());
  return o;
}

constexpr std::uint64_t kSeed = 20261225;

// The whole match played again with the app killed after every single decision and resumed each
// time: each resume gives back the board as the decision left it, and the match ends as the one
// never killed did. Automatic moves keep the decisions to the throws and the real choices, so
// that the replays, one for each decision, stay short.
TEST(MatchJournalTest, AMatchKilledAfterEveryDecisionEndsAsTheOneNeverKilled) {
  testsupport::TempDir plainDir;
  Outcome plain;
  {
    Game g(plainDir.path, kSeed);
    g.Prepare({1, 18}, 1, 1);
    g.Launch();
    g.StartMatch();
    plain = PlayThrough(g);
  }
  ASSERT_TRUE(plain.board["seats"][0]["finished"].get<bool>());
  ASSERT_GT(plain.decisions, 20);

  testsupport::TempDir dir;
  Game g(dir.path, kSeed);
  g.Prepare({1, 18}, 1, 1);
  g.Launch();
  g.StartMatch();
  int decisions = 0;
  while (decisions < 2000) {
    ASSERT_TRUE(g.Settle());
    if (g.Over()) break;
    ASSERT_TRUE(g.Decide()) << "decision " << decisions + 1;
    ++decisions;
    Json before = Board(g.State());
    std::uint64_t digest = MatchJournal::BoardDigest();
    g.Restart();
    ASSERT_TRUE(g.State()["resumeOffered"].get<bool>()) << "decision " << decisions;
    ASSERT_TRUE(g.TapNamed("ResumeYes"));
    ASSERT_EQ(Board(g.State()), before) << "decision " << decisions;
    EXPECT_EQ(MatchJournal::BoardDigest(), digest);
    EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());
  }
  EXPECT_EQ(decisions, plain.decisions);
  EXPECT_EQ(g.State()["coins"], plain.board["coins"]);
  EXPECT_EQ(Board(g.State()), plain.board);
  // The finished match leaves nothing to offer.
  g.Restart();
  EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());
}

// Leaving the match, declining the offer and finishing it each clear the journal.
TEST(MatchJournalTest, LeavingOrDecliningClearsTheJournal) {
  testsupport::TempDir dir;
  Game g(dir.path, kSeed);
  g.Prepare({1, 18});
  g.Launch();
  g.StartMatch();
  ASSERT_TRUE(g.Settle());
  ASSERT_TRUE(g.Decide());
  EXPECT_TRUE(engine::Prefs::HasKey(MatchJournal::kKey));
  g.Restart();
  ASSERT_TRUE(g.State()["resumeOffered"].get<bool>());
  ASSERT_TRUE(g.TapNamed("ResumeNo"));
  EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());
  EXPECT_FALSE(engine::Prefs::HasKey(MatchJournal::kKey));
  EXPECT_EQ(g.State()["panels"], Json::array({"panelMain"}));
  g.Restart();
  EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());

  g.StartMatch();
  ASSERT_TRUE(g.Settle());
  ASSERT_TRUE(g.Decide());
  ASSERT_TRUE(g.TapNamed("inGameBackButton"));
  ASSERT_TRUE(g.TapNamed("LeavedGame"));
  EXPECT_FALSE(engine::Prefs::HasKey(MatchJournal::kKey));
  g.Restart();
  EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());
}

// A journal that cannot replay is set aside with one error line, and the menu shows as usual.
TEST(MatchJournalTest, AJournalThatDoesNotReplayIsSetAside) {
  std::string good;
  {
    testsupport::TempDir dir;
    Game g(dir.path, kSeed);
    g.Prepare({1, 18});
    g.Launch();
    g.StartMatch();
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(g.Settle());
      ASSERT_TRUE(g.Decide());
    }
    good = engine::Prefs::GetString(MatchJournal::kKey);
  }
  std::string why;
  auto record = MatchJournalRecord::Parse(good, why);
  ASSERT_TRUE(record) << why;
  EXPECT_EQ(MatchJournalRecord::Parse(record->ToText(), why), record);
  ASSERT_GE(record->entries.size(), 3u);

  MatchJournalRecord newer = *record;
  Json newerJson = Json::parse(newer.ToText());
  newerJson["version"] = MatchJournalRecord::kVersion + 1;
  MatchJournalRecord moved = *record;
  moved.entries[2].digest ^= 1;
  MatchJournalRecord otherDice = *record;
  otherDice.produced += 7;
  struct Case {
    const char* what;
    std::string text;
    /// Refused when read at launch; otherwise refused by the replay.
    bool atLaunch;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), true},
      {"not JSON", "\x01garbage", true},
      {"a newer version", newerJson.dump(), true},
      {"a seat out of range", std::string(good).replace(good.find("\"seat\":1"), 8, "\"seat\":9"),
       true},
      {"a board that differs", moved.ToText(), false},
      {"other dice", otherDice.ToText(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    Game g(dir.path, kSeed);
    g.Prepare({1, 18});
    g.app.Store().SetString(MatchJournal::kKey, c.text);
    g.app.Store().Save();
    engine::LogCapture log;
    g.Launch();
    if (!c.atLaunch) {
      ASSERT_TRUE(g.State()["resumeOffered"].get<bool>());
      EXPECT_FALSE(g.Journal()->ResumeYes());
    }
    EXPECT_FALSE(g.State()["resumeOffered"].get<bool>());
    EXPECT_EQ(g.State()["panels"], Json::array({"panelMain"}));
    int errors = 0;
    for (const auto& line : log.All()) {
      if (line.level == engine::Log::Level::Error) {
        ++errors;
        EXPECT_NE(line.text.find("Match journal set aside"), std::string::npos) << line.text;
      }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(engine::Prefs::HasKey(MatchJournal::kKey));
    EXPECT_EQ(engine::Prefs::GetString(MatchJournal::kSetAsideKey), c.text);
    // The menu works: a new match starts as usual.
    g.StartMatch();
    EXPECT_EQ(g.State()["panels"], Json::array({"panelGame"}));
  }
}

// Nothing but the dice draws from the random source: over a stretch of a match, with the
// interface laid out and drawn every frame, its draws are the throws and the replaced sixes.
TEST(MatchJournalTest, OnlyTheDiceDrawFromTheRandomSource) {
  testsupport::TempDir dir;
  Game g(dir.path, kSeed);
  g.Prepare({17, 18, 19});
  g.app.Launch();
  std::uint64_t before = engine::Random::Produced();
  g.StartMatch();
  ASSERT_TRUE(g.Tap(DieObject(g.Scene(), 1)));
  g.app.Advance(40.0);
  Json dice = g.State()["dice"];
  std::uint64_t throwsAndReplaced = 0;
  for (std::size_t s = 0; s < 4; ++s) {
    for (const Json& n : dice["match"][s]) throwsAndReplaced += n.get<std::uint64_t>();
    throwsAndReplaced += dice["replaced"][s].get<std::uint64_t>();
  }
  ASSERT_GT(throwsAndReplaced, 10u);
  // Rejection sampling may take a second value, once in billions of draws.
  EXPECT_EQ(engine::Random::Produced() - before, throwsAndReplaced);
}

}  // namespace
}  // namespace brisquel
