#include "cli/WindowGame.h"

#include <cmath>
#include <iostream>

#include "cli/App.h"
#include "engine/Loop.h"
#include "engine/sdl/SdlHost.h"

namespace brisquel {

int RunWindowGame(const WindowArgs& args) {
  engine::sdl::HostOptions options;
  if (auto size = engine::sdl::HostOptions::ParseSize(args.window)) {
    options.windowWidth = size->first;
    options.windowHeight = size->second;
  } else {
    std::cerr << "brisquel: --window wants WIDTHxHEIGHT, such as 480x800\n";
    return 2;
  }
  if (!(args.speed > 0.0f)) {
    std::cerr << "brisquel: --speed must be above 0\n";
    return 2;
  }
  options.speed = args.speed;
  options.audio = args.audio;
  options.screenshotDir = args.dataDir;
  App app({args.dataDir, args.seed, {}});
  app.BeginLaunch();
  // The window, its sound and its screen must be in place before the scene's first hooks run.
  engine::sdl::SdlHost host(options);
  app.EndLaunch();
  engine::Loop loop(app.GetScene());
  long checks = 0;
  long quitAfter = args.quitAfterFrames;
  // Checked before every frame: N frames have run at the (N + 1)th check.
  auto stop = [&checks, quitAfter] { return quitAfter > 0 && checks++ >= quitAfter; };
  engine::sdl::RunStats stats = host.Run(app.GetScene(), loop, stop);
  if (quitAfter > 0) {
    double share = 100.0 * host.RepaintedShare();
    std::cout << "frames " << stats.frames << ", shown " << stats.presented << ", main-thread CPU "
              << (stats.frames > 0 ? stats.frameCpuSeconds * 1000.0 / stats.frames : 0.0)
              << " ms a frame, " << stats.wallSeconds << " s, repainted " << std::lround(share)
              << " % of the shown pixels\n";
  }
  app.Kill();
  return 0;
}

}  // namespace brisquel
