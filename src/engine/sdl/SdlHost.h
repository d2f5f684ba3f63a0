#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Loop.h"
#include "engine/Math.h"

namespace engine::sdl {

class SdlAudioDevice;
class SdlRenderer;
struct Letterbox;

/// Thrown when SDL finds no display and nobody chose a display-less video driver.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Thrown when the window asked for is larger than the screen it would open on.
class WindowTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How the window game runs.
struct HostOptions {
  /// The smallest window a person can drag it to, and the largest side asked for at start.
  static constexpr int kMinWidth = 120;
  static constexpr int kMinHeight = 200;
  static constexpr int kMaxSide = 8192;

  /// The window's size in screen coordinates at start; it stays resizable.
  int windowWidth = 480;
  int windowHeight = 800;
  /// Refuse (WindowTooLarge) a window larger than the screen, for a size a person asked for. A
  /// display-less driver (dummy, offscreen) has no screen to compare with.
  bool fitScreen = false;
  /// Game time runs this many times faster than real time (for tests); frames still advance in
  /// steps of about 1/60 s (at most a quarter more), only the last of a burst is drawn.
  float speed = 1.0f;
  /// Waits for the display's refresh when presenting, where the renderer can.
  bool vsync = true;
  /// At most this many frames per second while something moves; 0 for no cap.
  int maxFps = 60;
  /// The screen density reported to the game; 0 asks the display.
  float dpi = 0.0f;
  /// The shapes the game's screen may take, as sizes whose ratio of width to height bounds it: a
  /// drawable between the two is the screen whole, a narrower or wider one shows the nearer
  /// bound's shape centred with black bars. Both the 480 x 800 reference by default: the screen
  /// is the letterboxed reference.
  Vec2 narrowestScreen{480.0f, 800.0f};
  Vec2 widestScreen{480.0f, 800.0f};
  /// Drawable pixels at the screen's edges that lie outside its safe area (Screen::safeArea), as
  /// a phone's notch and system bars do.
  Insets safeAreaInsets;
  /// False plays no sound at all (no device is opened).
  bool audio = true;
  /// Texts without a font of their own, and the fallback for letters a script font lacks.
  std::filesystem::path defaultFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  /// The font resource (a chain of faces) tried after a text's own font and the default font, so
  /// that a text in any script finds its letters.
  std::string fallbackFont = "Localization/Fonts/default";
  /// Where screenshots with a relative name are written; empty for the working folder.
  std::filesystem::path screenshotDir;
  /// The largest picture ReadPixels makes, a side and in all; beyond it a capture fails with a
  /// log line instead of allocating gigabytes (a large window read back three times its size).
  int maxCaptureSide = 16384;
  std::int64_t maxCapturePixels = std::int64_t{128} << 20;
  std::string title = "Brisquel";
  /// The window icon, as a resource path; none when it does not exist.
  std::string iconSprite = "Sprites/icon";

  /// "1080x1920" to (1080, 1920); nothing unless both are positive whole numbers.
  static std::optional<std::pair<int, int>> ParseSize(std::string_view text);
};

/// A picture read back from the renderer: 0xRRGGBB per pixel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

/// What a Run did, to measure it: frames run and skipped, frames shown, the wall-clock time, the
/// process's CPU time (all threads, the mixer's included) and the main thread's CPU time spent in
/// the frames that ran (drawing and presenting included).
struct RunStats {
  long frames = 0;
  long skippedFrames = 0;
  long presented = 0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;
  double frameCpuSeconds = 0.0;
};

/// The game in a desktop window: opens a resizable portrait window with the game's title and icon
/// and shows the 480 x 800 reference canvas in it, scaled to fit with bars around it, at the
/// drawable's full resolution. The game's screen (Screen::width, height, safeArea) is that
/// letterboxed area in drawable pixels, so every canvas scales with the window. It draws the scene
/// (SdlRenderer), turns the person's input into the game's (SdlInput), plays sound (SdlAudioDevice,
/// installed as Audio's device), writes screenshots (Screen::screenshotWriter) and opens web
/// addresses (Application::urlOpener) while it lives. One at a time, on the main thread.
///
/// Pacing: while something moves, frames run at the display's refresh or maxFps. When a frame
/// would do nothing (Loop::CanSkipFrame), the clock advances without running it and the host
/// sleeps on the window's events until the next timed step is due (at most 0.1 s, to pick up
/// results posted from other threads), so an idle menu costs next to no CPU.
///
/// Honours SDL's own variables (SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_AUDIODRIVER, ...).
/// Throws NoDisplay when SDL falls back to a display-less driver that SDL_VIDEODRIVER did not
/// ask for (it would run with no window to see), WindowTooLarge as options.fitScreen says, and
/// std::runtime_error when no window can be opened.
class SdlHost : public FramePresenter {
 public:
  explicit SdlHost(HostOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  /// Runs frames of `scene` until the window closes, Application::quitRequested is set or
  /// `stopWhen` holds (checked before every frame). Makes itself the loop's presenter.
  RunStats Run(Scene& scene, Loop& loop, const std::function<bool(const RunStats&)>& stopWhen = {});

  /// The input phase: takes the window's waiting events and hands the input to the scene.
  void PollInput(Scene& scene) override;
  /// The drawing phase: draws the scene and shows it.
  void Draw(Scene& scene) override;
  bool HasInput() const override;

  /// Draws `scene` now, without showing it, and reads the whole drawable back (letterbox
  /// included), `superSize` times its size on each side; nothing (and a log line) when that
  /// picture would be larger than the options or the renderer allow.
  std::optional<Picture> ReadPixels(Scene& scene, int superSize = 1);
  /// The next frame repaints the whole window rather than what changed.
  void RepaintAll();
  /// The share of the shown pixels that frames repainted, 0 to 1.
  double RepaintedShare() const;
  /// The picture the last Draw showed, as it was kept between frames.
  std::optional<Picture> ReadFrame();
  /// The pixels in the window itself now, as the software renderer left them there (nothing on
  /// other renderers, whose window pixels cannot be read back).
  std::optional<Picture> ReadWindow();
  /// ReadPixels written as a PNG; a relative `file` goes to the screenshot folder. False (and one
  /// log line) when it could not be written.
  bool Capture(Scene& scene, const std::filesystem::path& file, int superSize = 1);

  /// Takes the window's waiting events now: window changes apply at once, input waits for the
  /// next input phase.
  void PumpEvents();
  /// The drawable's size in pixels and where the canvas sits in it.
  std::pair<int, int> DrawableSize() const;
  Letterbox CanvasBox() const;
  /// The window's size in SDL's coordinates (mouse positions).
  std::pair<int, int> WindowSize() const;
  /// Resizes the window (as a person dragging its border would).
  void ResizeWindow(int width, int height);

  /// The sound output, or null when audio is off.
  SdlAudioDevice* audio() const;
  /// The drawing back end, for tests and measurements.
  SdlRenderer& renderer() const;
  const HostOptions& options() const { return opts; }

  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr float kIdlePollSeconds = 0.1f;

 private:
  struct Impl;
  HostOptions opts;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine::sdl
