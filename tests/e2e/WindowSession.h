#pragma once

// What every window test needs: the game in its own window on a private X server, where its
// controls are (located by a headless run of the same layout), real X taps, and the game's own
// screenshots checked as they come.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"
#include "Process.h"

namespace e2e {

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool shown = false;
};

struct WindowSize {
  int width, height;
};

std::string SizeName(const WindowSize& s);
void WriteFile(const std::filesystem::path& file, const std::string& text);
/// The rectangles a script's `where` lines printed, by name.
std::map<std::string, Box> ParseWhere(const std::string& out);

class WindowFixture {
 protected:
  using Check = std::function<std::string(const Picture&)>;

  /// The environment of every program the test starts on its X server.
  EnvChanges Env() const;
  RunResult Xdotool(std::vector<std::string> args,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Starts the game on a new X server with these arguments after the binary and waits for its
  /// window; false (with a failure recorded) when either does not come up.
  bool StartGame(const std::vector<std::string>& args);

  /// The canvas of the window in canvas units, so that a point maps to the right pixel; without
  /// it the 480 x 800 layout is taken as letterboxed in the window.
  void UseCanvas(float width, float height) { canvas = {width, height}; }
  std::pair<int, int> WindowPixel(float x, float y) const;
  void TapAt(float x, float y, const std::string& what);
  void Tap(const std::string& name);

  /// Presses the screenshot key until a picture passes `check` (which explains a failure in its
  /// return value) or the time is up; each press writes the next numbered file. The picture that
  /// passed is kept as `what`.png in the work folder.
  Picture Shoot(const std::string& what, const Check& check,
                std::chrono::seconds limit = std::chrono::seconds(15),
                std::chrono::milliseconds interval = std::chrono::milliseconds(0));

  std::string Expect(const Picture& p, const std::string& name, Hue want, float radius = 6) const;
  static std::string ExpectAt(const Picture& p, const std::string& what, float x, float y, Hue want,
                              float radius = 6);
  static std::string NotBlank(const Picture& p);

  WindowSize size{};
  std::filesystem::path work;
  std::string display;
  std::string windowId;
  int windowW = 0, windowH = 0;
  std::map<std::string, Box> layout;
  std::optional<Xvfb> x;
  std::optional<Child> game;
  int shots = 0;

 private:
  bool WaitForPicture(const std::filesystem::path& file,
                      std::chrono::steady_clock::time_point deadline, Picture& picture);
  std::optional<std::pair<float, float>> canvas;
};

}  // namespace e2e
