// The options for colour-blind and motion-sensitive players in the real window: every pin design
// with each seat's symbol on its pins and corner, and under reduced motion a board that turns at
// once and a winner panel whose dice report reads at the phone's size and on a 1080 x 1920
// screen.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>

#include "WindowSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPinDesigns = 20;
constexpr WindowSize kSizes[] = {{480, 800}, {1080, 1920}};

std::string PinName(int seat, int k) {
  return "pin" + std::to_string(seat) + "_" + std::to_string(k);
}

/// Runs a script on `data` and returns what it printed; a failure is recorded.
std::string RunScript(const fs::path& work, const std::string& name, const std::string& text,
                      const fs::path& data) {
  WriteFile(work / name, text);
  auto run = RunCommand(
      {BRISQUEL_BIN, "script", (work / name).string(), "--data-dir", data.string(), "--seed", "1"},
      {{"LC_ALL", "C"}, {"LANG", "C"}}, 60s);
  EXPECT_EQ(run.exitCode, 0) << name << ":\n" << run.out;
  return run.out;
}

class AccessibilityE2E : public WindowFixture {
 protected:
  bool Prepare(const std::string& folder) {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty()) return false;
    work = fs::path(E2E_WORK_DIR) / "accessibility" / folder;
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::permissions(work / "data", fs::perms::owner_all, fs::perm_options::replace);
    return true;
  }

  /// Where the controls are, played headless on a copy of the data.
  void Locate(const std::string& script) {
    fs::copy(work / "data", work / "scratch", fs::copy_options::recursive);
    layout = ParseWhere(RunScript(work, "layout.scn", script, work / "scratch"));
  }

  /// The first picture after a tap must already pass: the state is reached at once.
  void ShootAtOnce(const std::string& what, const Check& check) {
    int before = shots;
    Shoot(what, check, 10s);
    EXPECT_EQ(shots - before, 1) << what << " was not reached by the first picture";
  }
};

// ---- Every pin design with the seats' symbols ----

class PinShapesE2E : public ::testing::TestWithParam<std::tuple<WindowSize, int>>,
                     public AccessibilityE2E {};

TEST_P(PinShapesE2E, EverySeatsPinsAndCornerCarryItsSymbol) {
  auto [windowSize, design] = GetParam();
  size = windowSize;
  if (!Prepare(SizeName(size) + "-pins" + std::to_string(design + 1)))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  // All four seats in play, the board unturned, the design owned and in use.
  std::string seed = "set FirstRun int 1\nset PlayerOneIsOn int 1\nset PlayerTwoIsOn int 1\n";
  seed += "set PlayerThreeIsOn int 1\nset PlayerFourIsOn int 1\nset TableStep int 0\n";
  seed += "set ShapesOn int 1\nset ActivePin int " + std::to_string(design) + "\nset Pin" +
          std::to_string(design) + " int 1\nset PinPos int " + std::to_string(design) + "\n";
  RunScript(work, "seed.scn", seed, work / "data");
  std::string where = "start\nwhere Play\ntap Play\nwhere playButton\ntap playButton\nadvance 2\n";
  where += "expect activePlayers has 4\n";
  for (int seat = 1; seat <= 4; ++seat) {
    where += "where player" + std::to_string(seat) + "Avatar/shape\n";
    for (int k = 1; k <= 4; ++k) where += "where " + PinName(seat, k) + "/shape\n";
  }
  Locate(where);

  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--speed", "100", "--no-audio", "--seed", "1",
                         "--data-dir", (work / "data").string()}));
  Tap("Play");
  Tap("playButton");
  Shoot("pins" + std::to_string(design + 1), [&](const Picture& p) {
    std::string why = NotBlank(p);
    auto symbol = [&](const std::string& name) {
      ASSERT_TRUE(layout.count(name) && layout.at(name).shown) << name << " is not shown";
      const Box& b = layout.at(name);
      // Dark in the middle of every shape, white on the disc beside it: it reads on any pin.
      why += ExpectAt(p, name + " (its symbol)", b.x, b.y, Hue::Dark, b.w * 0.06f);
      why += ExpectAt(p, name + " (its disc)", b.x + b.w * 0.33f, b.y, Hue::White, b.w * 0.04f);
    };
    for (int seat = 1; seat <= 4; ++seat) {
      symbol("player" + std::to_string(seat) + "Avatar/shape");
      for (int k = 1; k <= 4; ++k) symbol(PinName(seat, k) + "/shape");
    }
    return why;
  });
}

INSTANTIATE_TEST_SUITE_P(Designs, PinShapesE2E,
                         ::testing::Combine(::testing::ValuesIn(kSizes),
                                            ::testing::Range(0, kPinDesigns)),
                         [](const auto& info) {
                           return "w" + SizeName(std::get<0>(info.param)) + "_design" +
                                  std::to_string(std::get<1>(info.param) + 1);
                         });

// ---- Reduced motion: the board and the winner panel ----

class ReducedMotionE2E : public ::testing::TestWithParam<WindowSize>, public AccessibilityE2E {};

struct Yard {
  float dx, dy;
  Hue colour;
  const char* seat;
};

TEST_P(ReducedMotionE2E, TheBoardTurnsAtOnceAndTheWinnerPanelShowsTheDiceReport) {
  size = GetParam();
  if (!Prepare(SizeName(size) + "-motion")) GTEST_SKIP() << "needs Xvfb and xdotool";
  // Two CPU seats, so that the match plays itself to the winner panel.
  RunScript(work, "seed.scn",
            "set Player1 int 17\nset Player3 int 19\nset TableStep int 0\n"
            "set ReducedMotion int 1\n",
            work / "data");
  Locate(
      "start\nwhere Play\ntap Play\nwhere playButton\ntap playButton\nwhere boardImage\n"
      "where rotateTable\nwhere player1Dice/dice\ntap rotateTable\nframes 2\n"
      "expect tableStep == 1\ntap rotateTable\ntap rotateTable\ntap rotateTable\nframes 2\n"
      "tap player1Dice/dice\nsettle\nexpect winner.shown == true\nwhere winner\n"
      "where PlayAgainClicked\nwhere ShowMenu\nwhere diceReportButton\nwhere imageCrown\n"
      "tap diceReportButton\nwhere winner/diceReport\nwhere winner/diceReport/diceSeat1\n"
      "where winner/diceReport/diceSeat3\nwhere winner/diceReport/diceSeat1/count6\n"
      "where winner/diceReport/diceSeat1/fairness\n");
  fs::copy(work / "data", work / "seeded", fs::copy_options::recursive);

  // At game speed first: a turn animated would take 0.7 s of it.
  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--no-audio", "--seed", "1", "--data-dir",
                         (work / "data").string()}));
  Tap("Play");
  Tap("playButton");
  const Box board = layout.at("boardImage");
  auto yardsAt = [&](const Yard(&yards)[4]) {
    return [&, yards](const Picture& p) {
      std::string why = NotBlank(p);
      for (const Yard& y : yards) {
        why += ExpectAt(p, y.seat, board.x + y.dx * board.w * 0.3f, board.y + y.dy * board.h * 0.3f,
                        y.colour, 10);
      }
      return why;
    };
  };
  const Yard unturned[4] = {{-1, -1, Hue::Blue, "seat 1 bottom-left"},
                            {-1, 1, Hue::Red, "seat 2 top-left"},
                            {1, 1, Hue::Green, "seat 3 top-right"},
                            {1, -1, Hue::Yellow, "seat 4 bottom-right"}};
  // A quarter turn on: each seat one slot further round.
  const Yard turned[4] = {{-1, 1, Hue::Blue, "seat 1 top-left"},
                          {1, 1, Hue::Red, "seat 2 top-right"},
                          {1, -1, Hue::Green, "seat 3 bottom-right"},
                          {-1, -1, Hue::Yellow, "seat 4 bottom-left"}};
  Shoot("board", yardsAt(unturned));
  Tap("rotateTable");
  ShootAtOnce("board turned", yardsAt(turned));
  game->Stop(5s);
  // The second launch starts on the seeded data again (no match left to resume, screenshots
  // numbered from 0).
  fs::remove_all(work / "data");
  fs::copy(work / "seeded", work / "data", fs::copy_options::recursive);
  shots = 0;

  // The match at a hundred times the speed, to its end.
  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--speed", "100", "--no-audio", "--seed", "1",
                         "--data-dir", (work / "data").string()}));
  Tap("Play");
  Tap("playButton");
  Shoot("board at home", yardsAt(unturned));
  Tap("player1Dice/dice");
  const Box& w = layout.at("winner");
  Picture winner = Shoot(
      "winner",
      [&](const Picture& p) {
        return NotBlank(p) +
               ExpectAt(p, "the winner panel", w.x - w.w * 0.35f, w.y, Hue::White, 8) +
               Expect(p, "PlayAgainClicked", Hue::Green) + Expect(p, "ShowMenu", Hue::Green) +
               Expect(p, "diceReportButton", Hue::Green, 3) +
               Expect(p, "imageCrown", Hue::Yellow, 8);
      },
      90s, 1000ms);
  // Nothing on the panel flashes or moves any more: a second picture is the same.
  Picture again = Shoot("winner again", [](const Picture& p) { return NotBlank(p); });
  EXPECT_LT(winner.Difference(again), 1.0f);

  Tap("diceReportButton");
  Shoot("winner dice report", [&](const Picture& p) {
    std::string why = NotBlank(p);
    const Box& seat1 = layout.at("winner/diceReport/diceSeat1");
    const Box& seat3 = layout.at("winner/diceReport/diceSeat3");
    if (!seat1.shown || !seat3.shown) why += "the rows of the two seats are not shown; ";
    // The card is light, and the numbers and words on it stand out from it.
    why += ExpectAt(p, "the report's card", w.x, seat3.y - seat3.h, Hue::White, 6);
    for (const Box* row : {&seat1, &seat3}) {
      if (p.LumaSpreadIn(row->x, row->y, row->w * 0.8f, row->h * 0.8f) < 25)
        why += "a seat's row shows no numbers; ";
    }
    const Box& six = layout.at("winner/diceReport/diceSeat1/count6");
    if (p.LumaSpreadIn(six.x, six.y, six.w, six.h) < 25) why += "the count of sixes is blank; ";
    const Box& words = layout.at("winner/diceReport/diceSeat1/fairness");
    if (p.LumaSpreadIn(words.x, words.y, words.w * 0.5f, words.h) < 15)
      why += "the fairness words are blank; ";
    // The standings gave way to the report.
    return why;
  });

  auto code = game->Stop(5s);
  ASSERT_TRUE(code.has_value()) << "the game did not end on SIGTERM";
  EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReducedMotionE2E, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return "w" + SizeName(info.param); });

}  // namespace
}  // namespace e2e
