// The leaderboard with a server: scores reported with the key, the server's best scores shown
// beside the local profile, and bad answers that leave the shown scores as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "engine/config/Config.h"
#include "engine/http/CurlHttpClient.h"
#include "services/GameServicesFixture.h"
#include "settings/Settings.h"
#include "support/LocalServer.h"

namespace brisquel {
namespace {

using namespace std::chrono_literals;

// Runs the leaderboard and the curl client against a loopback server whose /lb/top answer follows
// the mode a test picks. SetUp starts the server, writes its address into the config, then builds
// the client and the board that borrows it. A test launches the game, opens the panel and calls
// TakeAnswers, after which the requests, the rows and the error lines can be checked. The mode is
// shared with the server's thread, so a test sets it before the panel asks.
class LeaderboardServerTest : public testing::GameServicesFixture {
 protected:
  enum class Mode { Good, Dribble, Cut, Garbage, Negative, Huge, Hold };

  void SetUp() override {
    GameServicesFixture::SetUp();
    local.server.Get("/lb/submit", [this](const httplib::Request& request, httplib::Response&) {
      local.Record(request);
      // Holding the report as well as the score request makes both run into the timeout, which is
      // why that case counts two error lines.
      if (mode.load() == Mode::Hold) local.Hold();
    });
    local.server.Get("/lb/top", [this](const httplib::Request& request,
                                       httplib::Response& response) {
      local.Record(request);
      const std::string good = R"([{"name": "Mira", "score": 900}, {"name": "Ada", "score": 300}])";
      switch (mode.load()) {
        case Mode::Good:
          response.set_content(good, "application/json");
          break;
        case Mode::Dribble:
          testing::LocalServer::Dribble(response, good);
          break;
        case Mode::Cut:
          // The whole text has 63 characters, and its first 30 end right after 900, before any
          // object or the list is closed.
          testing::LocalServer::CutOff(response, good, 30);
          break;
        case Mode::Garbage:
          response.set_content("<html>", "text/html");
          break;
        case Mode::Negative:
          // Well-formed JSON with a wrong value, so parsing alone cannot turn it down.
          response.set_content(R"([{"name": "Eve", "score": -5}])", "application/json");
          break;
        case Mode::Huge: {
          // 50 shifted by 20 bits is 52,428,800 bytes, which makes 800 chunks of 65,536.
          const std::size_t total = 50u << 20;
          response.set_content_provider(
              total, "application/json",
              [total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // Called again with a growing offset until the total is reached; the minimum keeps
                // the last chunk from running past it. Only opening brackets are sent, so the body
                // is never complete JSON. A failed write returns false and ends the answer.
                const std::string chunk(std::min<std::size_t>(1 << 16, total - offset), '[');
                return sink.write(chunk.data(), chunk.size());
              });
          break;
        }
        case Mode::Hold:
          local.Hold();
          break;
      }
    });
    // Handlers are registered before the server starts, and the address is read only afterwards,
    // since the free port is not known earlier.
    local.Start();
    // The base address ends in a slash, and the client's requests arrive at /lb/submit and /lb/top
    // below it. The half-second timeout keeps the held case short.
    auto config = engine::Config::Parse(
        R"({"http": {"allowLoopbackHttp": true, "timeoutSeconds": 0.5},
            "leaderboard": {"url": ")" +
            local.Url("/lb/") + R"(", "key": "L-1"}})",
        "test");
    http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
    board = std::make_unique<LocalLeaderboard>(LocalLeaderboard::Settings::FromConfig(config),
                                               http.get());
  }
  // The run ends while board and client still exist. The board goes before the client because it
  // was given a bare pointer to it; as an inherited member it would otherwise outlive the client.
  void TearDown() override {
    EndRun();
    board.reset();
    http.reset();
    GameServicesFixture::TearDown();
  }
  // Waits for the transfers to end, then runs frames so that the game takes the results. The 20 s
  // limit is far above the 0.5 s request timeout, so a timed-out request also counts as finished.
  void TakeAnswers() {
    ASSERT_TRUE(http->WaitUntilIdle(20s));
    host->RunFrames(2);
  }
  long Errors() const { return static_cast<long>(ErrorLines().size()); }

  // Atomic because the test writes it while handlers read it on the server's side.
  std::atomic<Mode> mode{Mode::Good};
  testing::LocalServer local;
  std::unique_ptr<engine::CurlHttpClient> http;
};

TEST_F(LeaderboardServerTest, ScoresGoToTheServerAndItsBestAreShown) {
  store.SetString(settings::kSeatName.Key(1), "Ada & Co");
  store.SetInt("Coins", 300);
  LaunchGame();
  PressLeaderboard();
  TakeAnswers();
  auto taken = local.Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].path, "/lb/submit");
  // A missing parameter reads as "absent", so it cannot be mistaken for one sent empty.
  auto param = [](const testing::LocalServer::Request& r, const std::string& name) {
    auto it = r.params.find(name);
    return it == r.params.end() ? std::string("absent") : it->second;
  };
  EXPECT_EQ(param(taken[0], "player"), "Ada & Co") << "escaped, and arrives whole";
  EXPECT_EQ(param(taken[0], "score"), "300");
  EXPECT_EQ(param(taken[0], "leaderboard"), GameServicesManager::kLeaderboardId);
  EXPECT_EQ(taken[0].Header("X-Api-Key"), "L-1");
  EXPECT_EQ(taken[1].path, "/lb/top");
  EXPECT_EQ(taken[1].Header("X-Api-Key"), "L-1");

  EXPECT_TRUE(Shown("panelLeaderboard/row1"));
  EXPECT_TRUE(Shown("panelLeaderboard/row2"));
  EXPECT_FALSE(Shown("panelLeaderboard/row3"));
  EXPECT_EQ(TextOf("panelLeaderboard/row1/name"), "Mira");
  EXPECT_EQ(TextOf("panelLeaderboard/row1/score"), "900");
  EXPECT_EQ(TextOf("panelLeaderboard/profile/profileScore"), "300");
}

TEST_F(LeaderboardServerTest, BestScoresThatArriveAByteAtATimeAreShownWhole) {
  mode = Mode::Dribble;
  LaunchGame();
  PressLeaderboard();
  TakeAnswers();
  EXPECT_EQ(Errors(), 0);
  ASSERT_EQ(board->ServerScores().size(), 2u);
  EXPECT_EQ(TextOf("panelLeaderboard/row1/name"), "Mira");
  EXPECT_EQ(TextOf("panelLeaderboard/row2/score"), "300");
}

TEST_F(LeaderboardServerTest, ABadAnswerCostsOneLineAndKeepsTheScoresShown) {
  LaunchGame();
  PressLeaderboard();
  TakeAnswers();
  ASSERT_EQ(board->ServerScores().size(), 2u);
  struct Case {
    const char* name;
    Mode mode;
  };
  // Each case follows a good answer, so there are two scores to keep; the first row must still
  // read Mira after each one.
  const Case cases[] = {
      {"not JSON", Mode::Garbage},
      {"a score below 0", Mode::Negative},
      {"50 MB", Mode::Huge},
      {"cut off before its end", Mode::Cut},
      {"no answer in time", Mode::Hold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mode = c.mode;
    // The panel is still open from the previous round; leaving it lets the next press open it
    // again and send new requests.
    Press("panelLeaderboard/BackFromLeaderboard");
    const long before = Errors();
    PressLeaderboard();
    TakeAnswers();
    // The held submission times out too; a failed report has the client's own line.
    EXPECT_EQ(Errors(), before + (c.mode == Mode::Hold ? 2 : 1));
    ASSERT_EQ(board->ServerScores().size(), 2u);
    EXPECT_EQ(TextOf("panelLeaderboard/row1/name"), "Mira");
  }
  Press("panelLeaderboard/BackFromLeaderboard");
  ExpectTheGameGoesOn();
}

}  // namespace
}  // namespace brisquel
