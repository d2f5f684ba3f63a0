/*
 * Runs a complete window host against a scene: screen size, the frame loop, screenshots and the
 * process-wide hooks. The fixture's Open creates the host, Run or a Loop then advances the scene,
 * and resetting the host closes it again. Screen, Application, Audio and Time hold static state
 * that outlives a single host, so the tests check what a host puts there and clear flags between
 * runs. Cases that open several windows reset the host before the next one.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "SdlFixture.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Steps.h"
#include "engine/sdl/Letterbox.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Screen;

// Waits a while of game time in a timed step; nothing runs in between.
struct Waiter : engine::Component {
  float seconds = 1.0f;
  bool done = false;
  double resumedAt = 0.0;
  void Start() override { StartStep(Wait(this)); }
  // A static coroutine keeps a copy of its arguments in its frame, here a bare pointer, so the
  // component must still exist when the wait ends.
  static engine::Step Wait(Waiter* self) {
    co_await engine::WaitSeconds{self->seconds};
    self->done = true;
    self->resumedAt = engine::Time::time;
  }
};

// Works every frame, and remembers the longest frame it saw.
struct Busy : engine::Component {
  float longest = 0.0f;
  long updates = 0;
  // Counting starts at 1, so the default of -1 is not met and the component does not ask to quit.
  long quitAfter = -1;
  void Update() override {
    longest = std::max(longest, engine::Time::deltaTime);
    if (++updates == quitAfter) engine::Application::Quit();
  }
};

struct HostTest : sdltest::SdlFixture {};

TEST_F(HostTest, TheScreenIsTheLetterboxedCanvasInDrawablePixels) {
  struct Case {
    int w, h;
    int screenW, screenH;
    float scale;
  };
  // Screen reports the canvas box without its bars: 1080 x 1920 gives a scale of 2.25 and a height
  // of 800 * 2.25 = 1800. Whatever the window, the canvas itself stays 480 x 800 units.
  for (const Case& c : {Case{480, 800, 480, 800, 1.0f}, Case{1080, 1920, 1080, 1800, 2.25f},
                        Case{1000, 800, 480, 800, 1.0f}, Case{240, 400, 240, 400, 0.5f}}) {
    Open(c.w, c.h);
    EXPECT_EQ(host->DrawableSize(), std::pair(c.w, c.h));
    EXPECT_EQ(Screen::width, c.screenW) << c.w << "x" << c.h;
    EXPECT_EQ(Screen::height, c.screenH) << c.w << "x" << c.h;
    EXPECT_EQ(Screen::safeArea,
              (engine::Rect{0, 0, static_cast<float>(c.screenW), static_cast<float>(c.screenH)}));
    EXPECT_EQ(Screen::orientation, engine::ScreenOrientation::Portrait);
    EXPECT_GT(Screen::dpi, 0.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->size().x, 480.0f, 0.01f);
    EXPECT_NEAR(canvas->size().y, 800.0f, 0.01f);
    host.reset();
  }
  auto o = Options(480, 800);
  // A density given in the options replaces the one the host would find.
  o.dpi = 420.0f;
  Open(o);
  EXPECT_FLOAT_EQ(Screen::dpi, 420.0f);
}

TEST_F(HostTest, ResizingTheWindowRescalesTheCanvas) {
  Open(480, 800);
  // The scale becomes min(600/480, 1600/800) = 1.25, so the canvas is 600 x 1000 and (1600 - 1000)
  // / 2 = 300 rows stay black above it.
  host->ResizeWindow(600, 1600);
  EXPECT_EQ(host->DrawableSize(), std::pair(600, 1600));
  EXPECT_EQ(Screen::width, 600);
  EXPECT_EQ(Screen::height, 1000);
  EXPECT_EQ(host->CanvasBox().y, 300);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
  Solid(canvasObject, "red", 0, 0, 480, 800, {1, 0, 0, 1});
  auto p = Shot();
  // Row 299 is the last of the bar and row 300 the first of the canvas.
  EXPECT_EQ(p.At(300, 299), 0x000000u);
  EXPECT_EQ(p.At(300, 300), 0xFF0000u);
}

TEST_F(HostTest, RunEndsWhenTheWindowClosesOrTheGameQuits) {
  Open(480, 800);
  engine::Loop loop(scene);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before Run starts, so the run ends without a single frame.
  SDL_PushEvent(&quit);
  auto stats = host->Run(scene, loop);
  EXPECT_TRUE(engine::Application::quitRequested);
  EXPECT_EQ(stats.frames, 0);

  // The flag is static and still set from the first run; it is cleared so the second starts
  // afresh.
  engine::Application::quitRequested = false;
  auto& busy = canvasObject.AddComponent<Busy>();
  busy.quitAfter = 3;
  stats = host->Run(scene, loop);
  EXPECT_EQ(busy.updates, 3);
  // Quit is called during the third update, and that frame is still finished, counted and shown.
  EXPECT_EQ(stats.frames, 3);
  EXPECT_EQ(stats.presented, 3);
}

TEST_F(HostTest, AnIdleSceneSkipsItsFramesUntilTheNextTimedStep) {
  // No canvas: a scene whose only work is one timed step.
  engine::Scene idle;
  auto& waiter = idle.CreateObject("waiter").AddComponent<Waiter>();
  auto o = Options(480, 800);
  // At 20 times speed the one-second wait takes about a twentieth of a second of real time.
  o.speed = 20.0f;
  Open(o);
  engine::Loop loop(idle);
  // The callback ends the run once it returns true.
  auto stats = host->Run(idle, loop, [&](const engine::sdl::RunStats&) { return waiter.done; });
  ASSERT_TRUE(waiter.done);
  EXPECT_GE(waiter.resumedAt, 1.0);
  // Skipping must not overshoot: the step resumes within two frames of its due time.
  EXPECT_LT(waiter.resumedAt, 1.0 + 2.0 / 60.0);
  // One frame to start, one when the step is due, and the window's own redraws.
  EXPECT_LE(stats.frames, 6);
  EXPECT_GE(stats.skippedFrames, 50);
  // Skipped frames still count in Time::frameCount, so game code sees the same numbering as if
  // they had run.
  EXPECT_EQ(stats.frames + stats.skippedFrames, engine::Time::frameCount);
}

TEST_F(HostTest, SpeedRunsMoreFramesOfTheSameLengthAndDrawsTheLast) {
  auto& busy = canvasObject.AddComponent<Busy>();
  auto o = Options(480, 800);
  o.speed = 10.0f;
  Open(o);
  engine::Loop loop(scene);
  auto stats = host->Run(scene, loop,
                         [](const engine::sdl::RunStats&) { return engine::Time::time >= 0.5; });
  // Higher speed must come from more frames, not longer ones, or per-frame movement would change.
  EXPECT_LE(busy.longest, 1.25f / 60.0f + 1e-5f);
  // Half a second in frames of at most 1.25/60 s.
  EXPECT_GE(stats.frames, 24);
  EXPECT_LT(stats.presented, stats.frames);
  EXPECT_GE(stats.presented, 1);
}

TEST_F(HostTest, TheGamesScreenshotsGoThroughTheHost) {
  testsupport::TempDir dir;
  auto o = Options(480, 800);
  o.screenshotDir = dir.path;
  Open(o);
  Solid(canvasObject, "red", 40, 600, 100, 100, {1, 0, 0, 1});
  {
    engine::LogCapture log;
    // Asked for before the loop has run a frame, the capture fails and logs one line.
    EXPECT_FALSE(Screen::CaptureScreenshot("early.png"));
    EXPECT_EQ(log.All().size(), 1u);
  }
  engine::Loop loop(scene, host.get());
  loop.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Screen::CaptureScreenshot("Screenshot0.png", 3));
  SDL_Surface* s = IMG_Load((dir.path / "Screenshot0.png").c_str());
  ASSERT_NE(s, nullptr);
  // A factor of 3 on a 480 x 800 screen: 1440 x 2400.
  EXPECT_EQ(s->w, 1440);
  EXPECT_EQ(s->h, 2400);
  SDL_FreeSurface(s);
}

// Something already at the aside name, a link or a file, is neither followed nor overwritten.
TEST_F(HostTest, AScreenshotRefusesAnythingPlantedAtItsAsideName) {
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "a file");
    testsupport::TempDir dir;
    auto target = dir.path / "target";
    // The picture is written under this hidden name first, so something already there makes the
    // capture fail.
    auto part = dir.path / ".Screenshot0.png.part";
    std::ofstream(target) << "keep";
    if (link)
      std::filesystem::create_symlink(target, part);
    else
      std::ofstream(part) << "keep";
    auto o = Options(480, 800);
    o.screenshotDir = dir.path;
    Open(o);
    engine::Loop loop(scene, host.get());
    loop.Frame(1.0f / 60.0f);
    engine::LogCapture log;
    EXPECT_FALSE(Screen::CaptureScreenshot("Screenshot0.png", 1));
    EXPECT_EQ(log.All().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "Screenshot0.png"));
    // is_symlink looks at the entry itself, which shows that a link was neither replaced nor
    // removed.
    EXPECT_TRUE(std::filesystem::is_symlink(part) == link);
    for (const auto& file : {target, part}) {
      // Opening part follows the link, so in that case both names read the target's text.
      std::ifstream in(file);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "keep") << file;
    }
    host.reset();
  }
}

// A picture beyond the limits is refused before anything is allocated, with one log line, and
// nothing is written; the limits themselves allow the game's 3x screenshot of a tall phone.
TEST_F(HostTest, ACaptureLargerThanAllowedFailsWithOneLogLine) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    int side;
    std::int64_t pixels;
    int superSize;
    bool fits;
  };
  // The picture is 480 * 3 = 1440 by 800 * 3 = 2400. Both limits are inclusive: an exact fit
  // passes, and one pixel less on either fails. The last case keeps the tight limits but passes at
  // factor 1.
  for (const Case& c : {Case{"within both limits", 2400, 1440 * 2400, 3, true},
                        Case{"a side too long", 2399, 1440 * 2400, 3, false},
                        Case{"too many pixels", 2400, 1440 * 2400 - 1, 3, false},
                        Case{"the same window at its own size", 2399, 1440 * 2400 - 1, 1, true}}) {
    auto o = Options(480, 800);
    o.maxCaptureSide = c.side;
    o.maxCapturePixels = c.pixels;
    Open(o);
    auto file = dir.path / (std::string(c.what) + ".png");
    engine::LogCapture log;
    EXPECT_EQ(host->Capture(scene, file, c.superSize), c.fits) << c.what;
    EXPECT_EQ(std::filesystem::exists(file), c.fits) << c.what;
    EXPECT_EQ(log.All().size(), c.fits ? 0u : 1u) << c.what;
    host.reset();
  }
  // The defaults: a 1080 x 1920 window's 3x picture is made, a 6000 x 6000 one's is refused.
  engine::sdl::HostOptions defaults;
  EXPECT_GE(defaults.maxCapturePixels, std::int64_t{3240} * 5760);
  EXPECT_GE(defaults.maxCaptureSide, 5760);
  Open(6000, 6000);
  engine::LogCapture log;
  // 6000 * 3 = 18000 a side; the log line must name the size that was refused.
  EXPECT_FALSE(host->ReadPixels(scene, 3).has_value());
  ASSERT_EQ(log.All().size(), 1u);
  EXPECT_NE(log.All()[0].text.find("18000x18000"), std::string::npos) << log.All()[0].text;
}

// Without a display SDL would fall back to a driver that shows nothing, and the game would run
// unseen until killed; a driver chosen by SDL_VIDEODRIVER (the tests' dummy) is respected.
TEST_F(HostTest, NoDisplayIsAnErrorUnlessADisplaylessDriverWasChosen) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // Copied into a string because the pointer from getenv need not stay valid after unsetenv.
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    unsetenv(name);
  }
  // A failed EXPECT carries on, so the variables are still restored below.
  EXPECT_THROW(Open(480, 800), engine::sdl::NoDisplay);
  // An Open that throws must leave no hook behind pointing at a host that does not exist.
  EXPECT_FALSE(Screen::screenshotWriter);
  for (const Saved& s : saved) {
    // Variables that were absent stay unset rather than becoming empty strings.
    if (s.value) setenv(s.name, s.value->c_str(), 1);
  }
  EXPECT_NO_THROW(Open(480, 800));
}

TEST_F(HostTest, TheHostsHooksLeaveWithIt) {
  auto o = Options(480, 800);
  o.audio = true;
  Open(o);
  EXPECT_TRUE(Screen::screenshotWriter);
  EXPECT_TRUE(engine::Application::urlOpener);
  EXPECT_NE(engine::Audio::Device(), nullptr);
  {
    engine::LogCapture log;
    engine::Application::OpenURL("file:///etc/passwd");
    EXPECT_EQ(log.All().size(), 1u);
  }
  // A window keeps no records of what the game asked for: they would grow for the whole session.
  engine::Application::openedUrls.clear();
  engine::Audio::ClearRecords();
  engine::Application::OpenURL("https://example.org/");
  engine::Audio::Record({"music", "Audio/music", 1.0f, false, 0.0});
  EXPECT_TRUE(engine::Application::openedUrls.empty());
  EXPECT_TRUE(engine::Audio::Records().empty());
  host.reset();
  // The host had switched record keeping off; its end switches it back on.
  EXPECT_TRUE(engine::Application::keepRecords) << "headless runs after the window keep them";
  EXPECT_FALSE(Screen::screenshotWriter);
  EXPECT_FALSE(engine::Application::urlOpener);
  EXPECT_EQ(engine::Audio::Device(), nullptr);
}

}  // namespace
