// The game in its real window on a private X server: real X input, the game's own screenshots,
// a whole match of two CPU seats to the winner panel, at the phone's reference size and at a
// 1080 x 1920 screen.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "WindowSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Seats 1 and 3 get robot avatars, so both seats in play are CPU seats; the board stays unturned
// so the seat colours sit at their home slots.
constexpr const char* kSeed =
    "set Player1 int 17\n"
    "set Player3 int 19\n"
    "set TableStep int 0\n";

// Played headless on a copy of the same data: where every control is, and that the match the
// window will play has the shape the checks expect.
constexpr const char* kLayout =
    "start\n"
    "where Play\n"
    "tap Play\n"
    "where playButton\n"
    "where buttonAvatar1Mode\n"
    "tap playButton\n"
    "expect tableStep == 0\n"
    "expect activePlayers has 1\n"
    "expect activePlayers has 3\n"
    "expect seats[0].cpu == true\n"
    "expect seats[2].cpu == true\n"
    "where boardImage\n"
    "where player1Dice/dice\n"
    "where player3Dice/dice\n"
    "where player1Avatar\n"
    "where player2Avatar\n"
    "where player3Avatar\n"
    "where player4Avatar\n"
    "tap player1Dice/dice\n"
    "settle\n"
    "expect winner.shown == true\n"
    "where winner\n"
    "where PlayAgainClicked\n"
    "where ShowMenu\n";

class WindowE2E : public ::testing::TestWithParam<WindowSize>, public WindowFixture {
 protected:
  void SetUp() override {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    size = GetParam();
    work = fs::path(E2E_WORK_DIR) / SizeName(size);
    fs::remove_all(work);
    fs::create_directories(work / "data");
    WriteFile(work / "seed.scn", kSeed);
    WriteFile(work / "layout.scn", kLayout);
  }
};

TEST_P(WindowE2E, MenuPlayersPanelAndAMatchOfTwoCpuSeatsToTheWinner) {
  const std::string brisquel = BRISQUEL_BIN;
  auto seeded = RunCommand(
      {brisquel, "script", (work / "seed.scn").string(), "--data-dir", (work / "data").string()},
      {}, 20s);
  ASSERT_EQ(seeded.exitCode, 0) << seeded.out;
  fs::copy(work / "data", work / "scratch", fs::copy_options::recursive);
  auto located = RunCommand({brisquel, "script", (work / "layout.scn").string(), "--data-dir",
                             (work / "scratch").string(), "--seed", "1"},
                            {{"LC_ALL", "C"}, {"LANG", "C"}}, 30s);
  ASSERT_EQ(located.exitCode, 0) << located.out;
  layout = ParseWhere(located.out);

  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--speed", "100", "--no-audio", "--seed", "1",
                         "--data-dir", (work / "data").string()}));

  Shoot("menu", [&](const Picture& p) {
    return NotBlank(p) + Expect(p, "Play", Hue::Green) +
           ExpectAt(p, "the menu's backdrop beside the logo", 24, 740, Hue::Blue, 10);
  });
  Tap("Play");
  Shoot("players", [&](const Picture& p) {
    std::string why = NotBlank(p) + Expect(p, "playButton", Hue::Green);
    if (Classify(p.Mean(layout["Play"].x, layout["Play"].y, 6)) == Hue::Green)
      why += "the menu's Play button is still there; ";
    if (Classify(p.Mean(layout["buttonAvatar1Mode"].x, layout["buttonAvatar1Mode"].y, 12)) ==
        Hue::Dark)
      why += "the first seat shows no avatar; ";
    return why;
  });
  Tap("playButton");

  const Box board = layout.at("boardImage");
  // Each seat's yard is the board's quarter nearest its screen slot.
  struct Yard {
    float dx, dy;
    Hue colour;
    const char* seat;
  };
  const Yard yards[] = {{-1, -1, Hue::Blue, "seat 1, bottom-left"},
                        {-1, 1, Hue::Red, "seat 2, top-left"},
                        {1, 1, Hue::Green, "seat 3, top-right"},
                        {1, -1, Hue::Yellow, "seat 4, bottom-right"}};
  Shoot("game", [&](const Picture& p) {
    std::string why = NotBlank(p);
    for (const Yard& y : yards) {
      why += ExpectAt(p, y.seat, board.x + y.dx * board.w * 0.3f, board.y + y.dy * board.h * 0.3f,
                      y.colour, 10);
    }
    // Just outside the board, above and below: the background in use, the first design's green.
    why += ExpectAt(p, "above the board", board.x, board.y + board.h / 2 + 12, Hue::Green, 3);
    why += ExpectAt(p, "below the board", board.x, board.y - board.h / 2 - 12, Hue::Green, 3);
    // The two seats in play show their avatar and die at their slots; the others show the
    // background.
    for (const char* seat : {"player1Avatar", "player3Avatar"}) {
      Box b = layout.at(seat);
      if (Classify(p.Mean(b.x, b.y, 10)) == Hue::Green) why += std::string(seat) + " is empty; ";
    }
    for (const char* seat : {"player2Avatar", "player4Avatar"})
      why += Expect(p, seat, Hue::Green, 10);
    // A die's face beside its pip.
    for (const char* die : {"player1Dice/dice", "player3Dice/dice"}) {
      Box b = layout.at(die);
      why += ExpectAt(p, die, b.x - b.w / 4, b.y, Hue::White, 3);
    }
    return why;
  });

  // The first die tapped starts the match, a CPU seat's too; from then on it plays itself.
  Tap("player1Dice/dice");
  Shoot(
      "winner",
      [&](const Picture& p) {
        const Box& w = layout.at("winner");
        return NotBlank(p) +
               ExpectAt(p, "the winner panel", w.x - w.w * 0.35f, w.y, Hue::White, 8) +
               Expect(p, "PlayAgainClicked", Hue::Green) + Expect(p, "ShowMenu", Hue::Green);
      },
      60s, 1000ms);

  // The window closes as on a desktop: the game ends on its own and cleanly.
  auto code = game->Stop(5s);
  ASSERT_TRUE(code.has_value()) << "the game did not end on SIGTERM";
  EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowE2E,
                         ::testing::Values(WindowSize{480, 800}, WindowSize{1080, 1920}),
                         [](const auto& info) { return "w" + SizeName(info.param); });

}  // namespace
}  // namespace e2e
