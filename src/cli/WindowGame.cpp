/*
 * Checks the window game's arguments, opens the window, runs the game in it and turns the outcome
 * into an exit code. Arguments are judged before the app is created, so most bad ones end with 2
 * before anything is launched; a window too large for the display shows only when the host opens.
 * The launch is split around that opening: it begins before the host exists and ends after.
 */
#include "cli/WindowGame.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "cli/App.h"
#include "cli/InvariantWatch.h"
#include "cli/SdlClipboard.h"
#include "engine/Loop.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlHost.h"

namespace brisquel {

using engine::sdl::HostOptions;

std::string WindowSizeProblem(std::string_view text) {
  auto size = HostOptions::ParseSize(text);
  std::string quoted = "'" + std::string(text) + "'";
  if (!size) return quoted + " is not WIDTHxHEIGHT, such as 480x800";
  auto [w, h] = *size;
  // One short side is enough to fail: 480x100 is wide enough but under the least height of 200.
  if (w < HostOptions::kMinWidth || h < HostOptions::kMinHeight) {
    return quoted + " is smaller than " + std::to_string(HostOptions::kMinWidth) + "x" +
           std::to_string(HostOptions::kMinHeight);
  }
  if (w > HostOptions::kMaxSide || h > HostOptions::kMaxSide) {
    return quoted + " is larger than " + std::to_string(HostOptions::kMaxSide) + "x" +
           std::to_string(HostOptions::kMaxSide);
  }
  return {};
}

std::string SpeedProblem(float speed) {
  // Stated as the accepted range so that NaN, which fails every comparison, is refused too.
  if (speed > 0.0f && speed <= kMaxSpeed) return {};
  return "the speed must be above 0 and at most " + std::to_string(static_cast<int>(kMaxSpeed));
}

int RunWindowGame(const WindowArgs& args) {
  std::string problem = WindowSizeProblem(args.window);
  if (problem.empty()) problem = SpeedProblem(args.speed);
  // Only negative counts are refused; 0 passes because it means no limit.
  if (problem.empty() && args.quitAfterFrames < 0) problem = "the frame count must be 1 or more";
  if (!problem.empty()) {
    std::cerr << "brisquel: " << problem << '\n';
    return 2;
  }
  HostOptions options;
  // This holds a value, since the same text has already passed WindowSizeProblem.
  auto size = HostOptions::ParseSize(args.window);
  engine::sdl::Letterbox screen =
      engine::sdl::Letterbox::Within(size->first, size->second, kNarrowestScreen, kWidestScreen);
  // The insets are measured against the letterboxed screen, not the window. An 800x800 window is
  // wider than 3:4, so part of its width is black bars that the insets cannot use.
  if (std::string bad = InsetsProblem(args.safeArea, screen.width, screen.height); !bad.empty()) {
    std::cerr << "brisquel: --safe-area " << args.safeAreaText << ": " << bad << '\n';
    return 2;
  }
  options.windowWidth = size->first;
  options.windowHeight = size->second;
  options.narrowestScreen = kNarrowestScreen;
  options.widestScreen = kWidestScreen;
  options.safeAreaInsets = args.safeArea;
  options.fitScreen = args.windowGiven;
  options.speed = args.speed;
  options.audio = args.audio;
  options.screenshotDir = args.dataDir;
  App::Options appOptions{args.dataDir, args.seed, {}};
  appOptions.configFile = args.configFile;
  appOptions.services = AppServices::Kind::Desktop;
  App app(appOptions);
  app.Services().UseClipboard(std::make_unique<SdlClipboard>());
  app.BeginLaunch();
  // The window, its sound and its screen must be in place before the scene's first hooks run.
  std::unique_ptr<engine::sdl::SdlHost> opened;
  // Only these two failures become exit codes; any other exception goes on to the caller.
  try {
    opened = std::make_unique<engine::sdl::SdlHost>(options);
  } catch (const engine::sdl::NoDisplay& e) {
    std::cerr << "brisquel: " << e.what()
              << ": set DISPLAY or WAYLAND_DISPLAY, or use --headless\n";
    return 1;
  } catch (const engine::sdl::WindowTooLarge& e) {
    std::cerr << "brisquel: --window " << args.window << ": " << e.what() << '\n';
    return 2;
  }
  engine::sdl::SdlHost& host = *opened;
  app.EndLaunch();
  engine::Loop loop(app.GetScene());
  const long quitAfter = args.quitAfterFrames;
  InvariantWatch watch(args.checkInvariants);
  // A frame is a step of the game clock, whether it had work or was skipped as idle, so a count
  // ends after the same game time on a busy board and on a still menu.
  auto stop = [&](const engine::sdl::RunStats& s) {
    // The invariants come first in the test, so they are also checked on the frame that reaches
    // the count. With a limit of 100, 70 worked and 30 skipped frames end the run.
    return watch.Check(app.GetScene()) ||
           (quitAfter > 0 && s.frames + s.skippedFrames >= quitAfter);
  };
  engine::sdl::RunStats stats = host.Run(app.GetScene(), loop, stop);
  if (quitAfter > 0) {
    double share = 100.0 * host.RepaintedShare();
    // The processor time is divided by the frames with work alone, so 0.5 s over 250 of them
    // prints 2 ms however many were skipped; with none, 0 is printed instead of dividing by zero.
    std::cout << "frames " << stats.frames + stats.skippedFrames << " (" << stats.frames
              << " with work), shown " << stats.presented << ", main-thread CPU "
              << (stats.frames > 0 ? stats.frameCpuSeconds * 1000.0 / stats.frames : 0.0)
              << " ms a frame with work, " << stats.wallSeconds << " s, repainted "
              << std::lround(share) << " % of the shown pixels\n";
  }
  app.Kill();
  return watch.Failed() ? 1 : 0;
}

}  // namespace brisquel
