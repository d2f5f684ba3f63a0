// Every panel in the real window, reached with real taps the way a player reaches it, at the
// phone's reference size, at 1080 x 1920 and on a notched 1080 x 1920 screen: each picture shows
// something new, with its title drawn where the layout puts it. scripts/contact-sheet lays the
// pictures out side by side.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "WindowSession.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A tap and what it leads to: the picture taken after it (named when the contact sheet shows it)
// and an object whose text must be drawn there.
struct Step {
  std::string tap;
  std::string picture;
  std::string title;
};

const std::vector<Step> kTour = {
    {"", "menu", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/LocalStats", "statistics", "statsTitle"},
    {"BackFromLocalStats", "", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/Equipment", "shop", "equipmentTitle"},
    {"BackFromEquipment", "", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/Info", "rules", "rulesTitle"},
    {"BackFromInfo", "", "panelMain/mainButtonsHolder/Play"},
    {"RateUsStart", "rate", "panelRateStart/dialog/title"},
    {"BackFromRateStart", "", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/Quit", "quit", "panelConfirmQuit/dialog/question"},
    {"QuitCanceled", "", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/Stats", "leaderboard", "leaderboardTitle"},
    {"BackFromLeaderboard", "", "panelMain/mainButtonsHolder/Play"},
    {"panelMain/mainButtonsHolder/Play", "players", "playButton"},
    {"buttonAvatar2Mode", "avatars", "avatarsTitle"},
    {"BackFromAvatars", "", "playButton"},
    {"panelPlayers/Options", "options", "optionsText"},
    {"panelOptions/language/flag", "languages", "flagsTitle"},
    {"BackFromPanelFlags", "", "optionsText"},
    {"panelOptions/Info", "rules-from-options", "rulesTitle"},
    {"BackFromInfo", "", "optionsText"},
    {"BackFromOptions", "", "playButton"},
    {"panelPlayers/LocalStats", "", "statsTitle"},
    {"BackFromLocalStats", "", "playButton"},
    {"playButton", "game", "textCoinsGame"},
    {"panelGame/Equipment", "shop-over-match", "equipmentTitle"},
    {"BackFromEquipment", "", "textCoinsGame"},
    {"inGameBackButton", "leave", "panelLeave/dialog/question"},
    {"CancelLeaveGame", "", "textCoinsGame"},
};

struct TourRun {
  WindowSize size;
  int top, bottom;  // safe-area insets in pixels
};

std::string RunName(const TourRun& r) {
  return SizeName(r.size) + (r.top || r.bottom ? "-notched" : "");
}

class PanelTourE2E : public ::testing::TestWithParam<TourRun>, public WindowFixture {
 protected:
  void SetUp() override {
    if (FindInPath("Xvfb").empty() || FindInPath("xdotool").empty())
      GTEST_SKIP() << "needs Xvfb and xdotool";
    run = GetParam();
    size = run.size;
    work = fs::path(E2E_WORK_DIR) / ("panels-" + RunName(run));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::create_directories(work / "scratch");
  }

  // The same tour headless, on a screen of the window's size and safe area: where each control
  // and title is when the window will need it.
  void Locate() {
    std::ostringstream script;
    script << "screen " << size.width << ' ' << size.height << '\n';
    script << "safe-area 0 " << run.top << " 0 " << run.bottom << '\n';
    script << "start\nwhere Canvas/backGroundUp\nwhere Canvas/SafeArea\n";
    for (const Step& s : kTour) {
      if (!s.tap.empty()) script << "where " << s.tap << "\ntap " << s.tap << '\n';
      script << "where " << s.title << '\n';
    }
    WriteFile(work / "tour.scn", script.str());
    auto located = RunCommand({BRISQUEL_BIN, "script", (work / "tour.scn").string(), "--data-dir",
                               (work / "scratch").string(), "--seed", "1"},
                              {{"LC_ALL", "C"}, {"LANG", "C"}}, 30s, true);
    ASSERT_EQ(located.exitCode, 0) << located.out;
    // A tap that reached nothing would leave the window tour on the wrong panel.
    ASSERT_EQ(located.out.find("nothing happened"), std::string::npos) << located.out;
    layout = ParseWhere(located.out);
    const Box& up = layout.at("Canvas/backGroundUp");
    UseCanvas(up.w, up.y + up.h / 2);
  }

  // Something is drawn in the title's rectangle (text on a plain ground varies in brightness).
  std::string TitleDrawn(const Picture& p, const std::string& title) const {
    const Box& b = layout.at(title);
    if (p.LumaSpreadIn(b.x, b.y, b.w, b.h) > 12) return {};
    return title + " shows nothing; ";
  }

  TourRun run{};
};

TEST_P(PanelTourE2E, EveryPanelIsReachedAndDrawn) {
  ASSERT_NO_FATAL_FAILURE(Locate());
  std::ostringstream insets;
  insets << "0," << run.top << ",0," << run.bottom;
  ASSERT_TRUE(StartGame({"--window", SizeName(size), "--no-audio", "--seed", "1", "--safe-area",
                         insets.str(), "--data-dir", (work / "data").string()}));

  Picture before;
  int shown = 0;
  for (const Step& s : kTour) {
    if (!s.tap.empty()) {
      ASSERT_NO_FATAL_FAILURE(Tap(s.tap));
    }
    std::string what = s.picture.empty() ? "after-" + std::to_string(shown) : s.picture;
    if (!s.picture.empty()) {
      ++shown;
      what = (shown < 10 ? "0" : "") + std::to_string(shown) + "-" + s.picture;
    }
    bool first = s.tap.empty();
    before = Shoot(what, [&](const Picture& p) {
      std::string why = NotBlank(p) + TitleDrawn(p, s.title);
      if (!first && p.Difference(before) < 2.0f) why += "nothing changed after " + s.tap + "; ";
      return why;
    });
    if (HasFailure()) return;
  }

  if (run.top > 0) {
    // Outside the safe area the strips carry the panel's colour: never the window's black.
    const Box& safe = layout.at("Canvas/SafeArea");
    float aboveSafe = safe.y + safe.h / 2 + 4, belowSafe = safe.y - safe.h / 2 - 4;
    for (float y : {aboveSafe, belowSafe}) {
      Rgb strip = before.Mean(safe.x, y, 3);
      EXPECT_GT(strip.Luma(), 12) << "the strip at " << y << " is black " << strip.Describe();
    }
  }

  auto code = game->Stop(5s);
  ASSERT_TRUE(code.has_value()) << "the game did not end on SIGTERM";
  EXPECT_EQ(*code, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelTourE2E,
                         ::testing::Values(TourRun{{480, 800}, 0, 0}, TourRun{{1080, 1920}, 0, 0},
                                           TourRun{{1080, 1920}, 110, 80}),
                         [](const auto& info) {
                           std::string name = RunName(info.param);
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return "w" + name;
                         });

}  // namespace
}  // namespace e2e
