/*
 * Drives the real game with synthetic X input and judges it by the screenshots it writes. A test
 * fills `layout` from a headless run's output, then StartGame brings up the X server, the game and
 * the window id and size that later calls rely on. Taps turn layout points into window pixels,
 * while Shoot presses the screenshot key, waits for the numbered file and hands the loaded picture
 * to the test's check. Checks return text, empty for a pass, so several can be joined into one
 * explanation.
 */
#include "WindowSession.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The same text, such as "480x800", serves as the `--window` argument, a work folder's name and a
// test name's suffix.
std::string SizeName(const WindowSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

std::map<std::string, Box> ParseWhere(const std::string& out) {
  std::map<std::string, Box> boxes;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, state;
    Box b;
    // Other script output is skipped, since a line counts only with a name, four numbers and a
    // closing state word. A name located twice keeps its last box.
    if (words >> name >> b.x >> b.y >> b.w >> b.h >> state &&
        (state == "shown" || state == "hidden")) {
      b.shown = state == "shown";
      boxes[name] = b;
    }
  }
  return boxes;
}

EnvChanges WindowFixture::Env() const {
  return {{"DISPLAY", display},
          {"SDL_RENDER_DRIVER", "software"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"SDL_VIDEODRIVER", "x11"},
          {"LC_ALL", "C"},
          {"LANG", "C"}};
}

RunResult WindowFixture::Xdotool(std::vector<std::string> args, std::chrono::milliseconds timeout) {
  args.insert(args.begin(), "xdotool");
  return RunCommand(args, Env(), timeout);
}

bool WindowFixture::StartGame(const std::vector<std::string>& args) {
  // The screen always exceeds the window: 480 x 800 gets the minimum 1280 x 2048, and 1080 x 1920
  // reaches exactly that too (1080 + 200, 1920 + 128).
  x.emplace(std::max(1280, size.width + 200), std::max(2048, size.height + 128));
  // Must be set before the game or xdotool starts, because Env() passes it to both as DISPLAY.
  display = x->display();
  if (display.empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return false;
  }
  std::vector<std::string> argv{BRISQUEL_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  game.emplace(argv, Env(), -1, (work / "game.log").string());
  // `--sync` blocks until a window matches, so the timeout is what ends the wait when none
  // appears.
  auto found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brisquel$"}, 15s);
  if (found.exitCode != 0) {
    ADD_FAILURE() << "no Brisquel window";
    return false;
  }
  windowId = found.out.substr(0, found.out.find('\n'));
  auto geometry = Xdotool({"getwindowgeometry", "--shell", windowId});
  std::istringstream lines(geometry.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) windowW = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) windowH = std::stoi(line.substr(7));
  }
  EXPECT_EQ(windowW, size.width);
  EXPECT_EQ(windowH, size.height);
  // Without a window manager the keyboard follows the focus set here.
  Xdotool({"windowfocus", windowId});
  return windowW == size.width && windowH == size.height;
}

// Layout y grows upwards from the bottom, window y downwards from the top, hence the flip. In a
// 1080 x 1920 window the fit is min(2.25, 2.4) = 2.25, leaving bars of 60 pixels above and below,
// so (24, 740) lands on pixel (54, 195).
std::pair<int, int> WindowFixture::WindowPixel(float px, float py) const {
  if (canvas) {
    float scale = static_cast<float>(windowW) / canvas->first;
    return {static_cast<int>(px * scale), static_cast<int>((canvas->second - py) * scale)};
  }
  float fit = std::min(static_cast<float>(windowW) / 480.0f, static_cast<float>(windowH) / 800.0f);
  float ox = (static_cast<float>(windowW) - 480.0f * fit) / 2.0f;
  float oy = (static_cast<float>(windowH) - 800.0f * fit) / 2.0f;
  return {static_cast<int>(ox + px * fit), static_cast<int>(oy + (800.0f - py) * fit)};
}

void WindowFixture::TapAt(float px, float py, const std::string& what) {
  auto [wx, wy] = WindowPixel(px, py);
  auto r = Xdotool(
      {"mousemove", "--window", windowId, std::to_string(wx), std::to_string(wy), "click", "1"});
  ASSERT_EQ(r.exitCode, 0) << "xdotool click on " << what;
}

void WindowFixture::Tap(const std::string& name) {
  // A fatal assertion leaves only this function, so the test itself goes on after a missed tap; it
  // also keeps `layout[name]` from inserting an empty box.
  ASSERT_TRUE(layout.count(name)) << name << " was not located";
  TapAt(layout[name].x, layout[name].y, name);
}

// The game writes the file in place: once its size holds still for a moment the whole picture is
// there, and a picture that loads is complete.
bool WindowFixture::WaitForPicture(const fs::path& file, Clock::time_point deadline,
                                   Picture& picture) {
  std::uintmax_t last = 0;
  while (Clock::now() < deadline && game->Running()) {
    std::error_code error;
    std::uintmax_t now = fs::file_size(file, error);
    // Needs two polls in a row with the same nonzero size; a picture that fails to load is simply
    // tried again until the deadline or the game's end.
    if (!error && now > 0 && now == last && picture.Load(file.string(), windowW, windowH)) {
      if (canvas) picture.UseCanvas(canvas->first, canvas->second);
      return true;
    }
    if (!error) last = now;
    std::this_thread::sleep_for(30ms);
  }
  return false;
}

Picture WindowFixture::Shoot(const std::string& what, const Check& check,
                             std::chrono::seconds limit, std::chrono::milliseconds interval) {
  auto deadline = Clock::now() + limit;
  std::string why = "no picture";
  Picture picture;
  while (Clock::now() < deadline) {
    // The counter runs on across calls and advances with each press, to stay in step with the
    // game's own numbering.
    fs::path file = work / "data" / ("Screenshot" + std::to_string(shots++) + ".png");
    if (Xdotool({"key", "--clearmodifiers", "space"}).exitCode != 0) break;
    if (!WaitForPicture(file, deadline, picture)) {
      // Appended, so the last check's complaint survives in the failure message.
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
  // The failure is not fatal: the caller gets the last picture loaded, or an empty one, and
  // carries on.
  ADD_FAILURE() << what << " never showed: " << why;
  return picture;
}

std::string WindowFixture::Expect(const Picture& p, const std::string& name, Hue want,
                                  float radius) const {
  // Throws for a name that was never located, unlike Tap, which records a failure.
  const Box& b = layout.at(name);
  return ExpectAt(p, name, b.x, b.y, want, radius);
}

std::string WindowFixture::ExpectAt(const Picture& p, const std::string& what, float px, float py,
                                    Hue want, float radius) {
  Rgb c = p.Mean(px, py, radius);
  if (Classify(c) == want) return {};
  return what + " at (" + std::to_string(static_cast<int>(px)) + ", " +
         std::to_string(static_cast<int>(py)) + ") is " + Name(Classify(c)) + " " + c.Describe() +
         ", not " + Name(want) + "; ";
}

std::string WindowFixture::NotBlank(const Picture& p) {
  return p.LumaSpread() > 20 ? std::string{} : "the picture is blank; ";
}

}  // namespace e2e
