// The shop and the flash-speed video in the real window: a background unlocked through the
// desktop video with real taps colours the next match, and a video against the CPU brings the
// lightning over its side of the board.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "WindowSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Seat 3 is a CPU seat; the board stays unturned so that its quarter is the top-right one.
constexpr const char* kSeed =
    "set Player3 int 19\n"
    "set TableStep int 0\n";

// A short desktop video, so that the test waits little for the reward.
constexpr const char* kConfig = R"({"ads": {"loadDelaySeconds": 0.5, "videoSeconds": 1.5}})";

// Where the controls are, found headless on a copy of the same data.
constexpr const char* kLayout =
    "start\n"
    "where panelMain/mainButtonsHolder/Equipment\n"
    "tap panelMain/mainButtonsHolder/Equipment\n"
    "where ButtonR4Clicked\n"
    "where ImageClub\n"
    "where tagPlace4\n"
    "where tagPlace1\n"
    "where shopRow1\n"
    "where BackFromEquipment\n"
    "where closeVideo\n"
    "tap BackFromEquipment\n"
    "where Play\n"
    "tap Play\n"
    "where playButton\n"
    "tap playButton\n"
    "expect seats[2].cpu == true\n"
    "expect seats[0].cpu == false\n"
    "where boardImage\n"
    "where player1Dice/dice\n"
    "where buttonFlashVideo\n";

// Background design 4 is a deep red (136, 17, 0).
constexpr int kRedBackgroundSteps = 4;

float Distance(const Rgb& a, const Rgb& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class ShopE2E : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    size = {480, 800};
    work = fs::path(E2E_WORK_DIR) / "shop";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    WriteFile(work / "seed.scn", kSeed);
    WriteFile(work / "layout.scn", kLayout);
    WriteFile(work / "config.json", kConfig);
  }

  void Locate() {
    const std::string brisquel = BRISQUEL_BIN;
    auto seeded = RunCommand(
        {brisquel, "script", (work / "seed.scn").string(), "--data-dir", (work / "data").string()},
        {}, 20s);
    ASSERT_EQ(seeded.exitCode, 0) << seeded.out;
    fs::copy(work / "data", work / "scratch", fs::copy_options::recursive);
    auto located = RunCommand({brisquel, "script", (work / "layout.scn").string(), "--data-dir",
                               (work / "scratch").string()},
                              {{"LC_ALL", "C"}, {"LANG", "C"}}, 30s);
    ASSERT_EQ(located.exitCode, 0) << located.out;
    layout = ParseWhere(located.out);
  }

  // The background card above the small board that lies on it.
  std::string CardIs(const Picture& p, Hue want) const {
    const Box& b = layout.at("ImageClub");
    return ExpectAt(p, "the background card", b.x, b.y + b.h / 2 - 14, want, 3);
  }

  // The left end of a badge area, beside the glyph: green for the video's offer.
  Hue BadgeHue(const Picture& p, const std::string& area) const {
    const Box& b = layout.at(area);
    return Classify(p.Mean(b.x - b.w / 2 + 8, b.y, 3));
  }
};

TEST_F(ShopE2E, AVideoUnlocksABackgroundForTheNextMatchAndFlashSpeedBringsTheLightning) {
  Locate();
  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--no-audio", "--config",
                         (work / "config.json").string(), "--data-dir", (work / "data").string()}));
  Tap("panelMain/mainButtonsHolder/Equipment");
  Shoot("shop", [&](const Picture& p) {
    const Box& row = layout.at("shopRow1");
    // The cards are white; the design in use says so on a light label, not a green button.
    return NotBlank(p) +
           ExpectAt(p, "the dice card", row.x + row.w / 2 - 70, row.y + 50, Hue::White, 4) +
           ExpectAt(p, "the panel beside the cards", 8, 400, Hue::Dark, 3) +
           (BadgeHue(p, "tagPlace1") == Hue::Green ? "the dice in use are offered; " : "");
  });

  // The background row to design 4: not owned, so a video is offered once one has loaded.
  for (int k = 0; k < kRedBackgroundSteps; ++k) {
    Tap("ButtonR4Clicked");
    std::this_thread::sleep_for(400ms);
  }
  Picture offered = Shoot("shop-offer", [&](const Picture& p) {
    return (BadgeHue(p, "tagPlace4") == Hue::Green ? std::string{} : "no offer of a video; ") +
           CardIs(p, Hue::Red);
  });
  Tap("ImageClub");
  Shoot("video", [&](const Picture& p) {
    // The video covers the shop with its own bright pictures.
    return NotBlank(p) + ExpectAt(p, "the video", 60, 440, Hue::Blue, 8) +
           (p.Difference(offered) > 12 ? std::string{} : "the shop is unchanged; ");
  });
  // Past the end of the video its reward is in; the close button returns to the shop.
  std::this_thread::sleep_for(2500ms);
  Tap("closeVideo");
  Shoot("shop-unlocked", [&](const Picture& p) {
    // In use now: the quiet label instead of the offer.
    return (BadgeHue(p, "tagPlace4") != Hue::Green ? std::string{} : "still offered; ") +
           CardIs(p, Hue::Red);
  });

  Tap("BackFromEquipment");
  std::this_thread::sleep_for(500ms);
  Tap("Play");
  std::this_thread::sleep_for(500ms);
  Tap("playButton");
  const Box board = layout.at("boardImage");
  Picture before = Shoot("match-red", [&](const Picture& p) {
    return NotBlank(p) +
           ExpectAt(p, "above the board", board.x, board.y + board.h / 2 + 14, Hue::Red, 3) +
           ExpectAt(p, "below the board", board.x, board.y - board.h / 2 - 14, Hue::Red, 3);
  });

  // The first throw offers flash speed against the CPU seat once a video is ready.
  Tap("player1Dice/dice");
  Shoot("flash-offer",
        [&](const Picture& p) { return Expect(p, "buttonFlashVideo", Hue::Green, 4); });
  const Rgb cpuSide = before.Mean(board.x + board.w * 0.3f, board.y + board.h * 0.3f, 10);
  Tap("buttonFlashVideo");
  // The bolt plays over the button, then the video covers the match.
  Shoot(
      "flash-video",
      [&](const Picture& p) {
        return NotBlank(p) + ExpectAt(p, "the video", 60, 440, Hue::Blue, 8) +
               (p.Difference(before) > 12 ? std::string{} : "no video shows; ");
      },
      15s, 100ms);
  std::this_thread::sleep_for(2500ms);
  Tap("closeVideo");
  Shoot(
      "lightning",
      [&](const Picture& p) {
        Rgb now = p.Mean(board.x + board.w * 0.3f, board.y + board.h * 0.3f, 10);
        return NotBlank(p) +
               ExpectAt(p, "above the board", board.x, board.y + board.h / 2 + 14, Hue::Red, 3) +
               (Distance(now, cpuSide) > 30
                    ? std::string{}
                    : "no lightning over the CPU's side " + now.Describe() + "; ");
      },
      15s, 200ms);

  auto code = game->Stop(5s);
  ASSERT_TRUE(code.has_value()) << "the game did not end on SIGTERM";
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace e2e
