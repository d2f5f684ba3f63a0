// A frame of the game in its window during a match of two CPU seats: the game's own work and the
// drawing with SDL's software renderer at 480 x 800, on SDL's dummy video driver, so that no X
// server is needed. The same frame as `scripts/measure-window` times in a real window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/UiInput.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Tap(engine::Scene& scene, const std::string& name) {
  engine::GameObject* o = scene.Find(name);
  return o && engine::UiInput::Click(*o) == engine::UiResult::Done;
}

// `repaintAll` repaints the whole window every frame, as a renderer without kept frames would.
void MatchFrames(benchmark::State& state, bool repaintAll) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto dir = std::filesystem::temp_directory_path() /
             ("brisquel-window-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // The game's data folder is made by the command line, not by the app.
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  {
    brisquel::App app({dir, 1, "en_US"});
    app.BeginLaunch();
    engine::sdl::HostOptions options;
    options.vsync = false;
    options.maxFps = 0;
    options.audio = false;
    engine::sdl::SdlHost host(options);
    app.EndLaunch();
    engine::Scene& scene = app.GetScene();
    engine::Loop loop(scene);
    loop.SetPresenter(&host);
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) loop.Frame(kFrame);
    };
    // Robot avatars: both seats in play are CPU seats.
    engine::Prefs::SetInt("Player1", 17);
    engine::Prefs::SetInt("Player3", 19);
    auto startMatch = [&] {
      // The first throw is a tap, even on a CPU seat's die; the CPU plays from there on.
      run(60);
      return Tap(scene, "player1Dice/dice");
    };
    bool ok = Tap(scene, "Play");
    run(30);
    ok = ok && Tap(scene, "playButton") && startMatch();
    if (!ok) {
      state.SkipWithError("the scene did not reach a match");
    } else {
      engine::GameObject* winner = scene.Find("panelGame/winner");
      long matches = 1;
      for (auto _ : state) {
        if (repaintAll) host.RepaintAll();
        loop.Frame(kFrame);
        if (winner && winner->activeInHierarchy()) {
          state.PauseTiming();
          if (!Tap(scene, "PlayAgainClicked") || !startMatch()) {
            state.SkipWithError("play again did not start a match");
            break;
          }
          ++matches;
          state.ResumeTiming();
        }
      }
      state.counters["repaintedShare"] = host.RepaintedShare();
      state.counters["matches"] = static_cast<double>(matches);
    }
    app.Kill();
  }
  std::filesystem::remove_all(dir);
}

void BM_WindowMatchFrame(benchmark::State& state) {
  MatchFrames(state, false);
}
void BM_WindowMatchFrameRepaintingAll(benchmark::State& state) {
  MatchFrames(state, true);
}

BENCHMARK(BM_WindowMatchFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_WindowMatchFrameRepaintingAll)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
