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

#include "Picture.h"
#include "Process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool shown = false;
};

struct WindowSize {
  int width, height;
};

std::string SizeName(const WindowSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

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

std::map<std::string, Box> ParseWhere(const std::string& out) {
  std::map<std::string, Box> boxes;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, state;
    Box b;
    if (words >> name >> b.x >> b.y >> b.w >> b.h >> state &&
        (state == "shown" || state == "hidden")) {
      b.shown = state == "shown";
      boxes[name] = b;
    }
  }
  return boxes;
}

class WindowE2E : public ::testing::TestWithParam<WindowSize> {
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

  EnvChanges Env() const {
    return {{"DISPLAY", display},
            {"SDL_RENDER_DRIVER", "software"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"SDL_VIDEODRIVER", "x11"},
            {"LC_ALL", "C"},
            {"LANG", "C"}};
  }

  RunResult Xdotool(std::vector<std::string> args, std::chrono::milliseconds timeout = 5s) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, Env(), timeout);
  }

  // A canvas point through the window's letterbox, as the window shows it.
  std::pair<int, int> WindowPixel(float x, float y) const {
    float fit =
        std::min(static_cast<float>(windowW) / 480.0f, static_cast<float>(windowH) / 800.0f);
    float ox = (static_cast<float>(windowW) - 480.0f * fit) / 2.0f;
    float oy = (static_cast<float>(windowH) - 800.0f * fit) / 2.0f;
    return {static_cast<int>(ox + x * fit), static_cast<int>(oy + (800.0f - y) * fit)};
  }

  void Tap(const std::string& name) {
    ASSERT_TRUE(layout.count(name)) << name << " was not located";
    auto [px, py] = WindowPixel(layout[name].x, layout[name].y);
    auto r = Xdotool(
        {"mousemove", "--window", windowId, std::to_string(px), std::to_string(py), "click", "1"});
    ASSERT_EQ(r.exitCode, 0) << "xdotool click on " << name;
  }

  // The game writes the file in place: once its size holds still for a moment the whole
  // picture is there, and a picture that loads is complete.
  bool WaitForPicture(const fs::path& file, Clock::time_point deadline, Picture& picture) {
    std::uintmax_t last = 0;
    while (Clock::now() < deadline && game->Running()) {
      std::error_code error;
      std::uintmax_t now = fs::file_size(file, error);
      if (!error && now > 0 && now == last && picture.Load(file.string(), windowW, windowH))
        return true;
      if (!error) last = now;
      std::this_thread::sleep_for(30ms);
    }
    return false;
  }

  // Presses the screenshot key until a picture passes `check` (which explains a failure in its
  // return value) or the time is up; each press writes the next numbered file.
  Picture Shoot(const std::string& what, const std::function<std::string(const Picture&)>& check,
                std::chrono::seconds limit = 15s, std::chrono::milliseconds interval = 0ms) {
    auto deadline = Clock::now() + limit;
    std::string why = "no picture";
    Picture picture;
    while (Clock::now() < deadline) {
      fs::path file = work / "data" / ("Screenshot" + std::to_string(shots++) + ".png");
      if (Xdotool({"key", "--clearmodifiers", "space"}).exitCode != 0) break;
      if (!WaitForPicture(file, deadline, picture)) {
        why += "; then no " + file.filename().string() +
               " (game running: " + (game->Running() ? "yes" : "no") + ")";
        break;
      }
      why = check(picture);
      if (why.empty()) {
        fs::copy_file(file, work / (what + ".png"), fs::copy_options::overwrite_existing);
        return picture;
      }
      why = file.filename().string() + ": " + why;
      // A capture holds the game's frame; between tries the game gets time to move on.
      std::this_thread::sleep_for(interval);
    }
    ADD_FAILURE() << what << " never showed: " << why;
    return picture;
  }

  std::string Expect(const Picture& p, const std::string& name, Hue want, float radius = 6) const {
    const Box& b = layout.at(name);
    return ExpectAt(p, name, b.x, b.y, want, radius);
  }

  static std::string ExpectAt(const Picture& p, const std::string& what, float x, float y, Hue want,
                              float radius = 6) {
    Rgb c = p.Mean(x, y, radius);
    if (Classify(c) == want) return {};
    return what + " at (" + std::to_string(static_cast<int>(x)) + ", " +
           std::to_string(static_cast<int>(y)) + ") is " + Name(Classify(c)) + " " + c.Describe() +
           ", not " + Name(want) + "; ";
  }

  static std::string NotBlank(const Picture& p) {
    return p.LumaSpread() > 20 ? std::string{} : "the picture is blank; ";
  }

  WindowSize size{};
  fs::path work;
  std::string display;
  std::string windowId;
  int windowW = 0, windowH = 0;
  std::map<std::string, Box> layout;
  std::optional<Child> game;
  int shots = 0;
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

  Xvfb x(1280, 2048);
  display = x.display();
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  game.emplace(
      std::vector<std::string>{brisquel, "--window", SizeName(size), "--speed", "100", "--no-audio",
                               "--seed", "1", "--data-dir", (work / "data").string()},
      Env(), -1, (work / "game.log").string());
  auto found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brisquel$"}, 15s);
  ASSERT_EQ(found.exitCode, 0) << "no Brisquel window";
  windowId = found.out.substr(0, found.out.find('\n'));
  auto geometry = Xdotool({"getwindowgeometry", "--shell", windowId});
  ASSERT_EQ(geometry.exitCode, 0);
  std::istringstream lines(geometry.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) windowW = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) windowH = std::stoi(line.substr(7));
  }
  ASSERT_EQ(windowW, size.width);
  ASSERT_EQ(windowH, size.height);
  // Without a window manager the keyboard follows the focus set here.
  Xdotool({"windowfocus", windowId});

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
    // Just outside the board, above and below: the panel.
    why += ExpectAt(p, "above the board", board.x, board.y + board.h / 2 + 12, Hue::Dark, 3);
    why += ExpectAt(p, "below the board", board.x, board.y - board.h / 2 - 12, Hue::Dark, 3);
    // The two seats in play show their avatar and die at their slots; the others stay empty.
    for (const char* seat : {"player1Avatar", "player3Avatar"}) {
      Box b = layout.at(seat);
      if (Classify(p.Mean(b.x, b.y, 10)) == Hue::Dark) why += std::string(seat) + " is empty; ";
    }
    for (const char* seat : {"player2Avatar", "player4Avatar"})
      why += Expect(p, seat, Hue::Dark, 10);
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
