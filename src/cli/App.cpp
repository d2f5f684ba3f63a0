#include "cli/App.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/ProcessState.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "scene/GameScene.h"

namespace brisquel {

App::App(Options opts) : options(std::move(opts)) {
  auto log = std::make_shared<std::ofstream>(options.dataDir / "brisquel.log", std::ios::app);
  fileSink = engine::Log::AddSink([log](engine::Log::Level level, const std::string& line) {
    // Flushed line by line, so that a crash keeps the lines before it.
    if (*log)
      *log << (level == engine::Log::Level::Error ? "error: " : "log: ") << line << std::endl;
  });
}

App::~App() {
  Kill();
  engine::Prefs::Install(nullptr);
  store.reset();
  engine::Log::RemoveSink(fileSink);
}

std::filesystem::path App::AssetRoot() {
  if (const char* env = std::getenv("BRISQUEL_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  auto dir = exe.parent_path();
  // Beside the binary (build/brisquel), one folder up (build/bench/…) or installed.
  for (auto candidate :
       {dir / "assets", dir / ".." / "assets", dir / ".." / "share" / "brisquel" / "assets"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return dir / "assets";
}

engine::PrefsStore& App::Store() {
  if (!store) {
    store = engine::SqlitePrefsStore::Open(
        options.dataDir / "settings.db", [](const std::string& line) { engine::Log::Error(line); });
    engine::Prefs::Install(store.get());
  }
  return *store;
}

void App::Launch() {
  BeginLaunch();
  host = std::make_unique<engine::headless::HeadlessHost>(*scene);
  EndLaunch();
  host->RunFrames(1);
}

void App::BeginLaunch() {
  Kill();
  ResetProcessState();
  engine::Random::Seed(options.seed);
  engine::Application::localeOverride = options.locale;
  engine::Application::persistentDataPath = options.dataDir.string();
  engine::Resources::SetRoots({AssetRoot()});
  Store();
  scene = std::make_unique<engine::Scene>();
  scene->BeginLoad();
  BuildGameScene(*scene);
}

void App::EndLaunch() {
  scene->EndLoad();
}

void App::Kill() {
  if (!scene) return;
  // The platform ends the process: whatever was not saved is gone. Hooks that run while the
  // scene is torn down write into a scratch store that nobody keeps.
  engine::Prefs::Install(nullptr);
  store.reset();
  engine::MemoryPrefsStore scratch;
  engine::Prefs::Install(&scratch);
  host.reset();
  scene.reset();
  engine::Prefs::Install(nullptr);
  paused = false;
}

void App::Pause(bool value) {
  if (!scene || paused == value) return;
  paused = value;
  scene->BroadcastPause(value);
}

void App::Advance(double seconds) {
  if (!host) return;
  if (paused) {
    engine::Time::unscaledTime += seconds;
    return;
  }
  host->Advance(seconds);
}

void App::RunFrames(long n) {
  if (!host) return;
  if (paused) {
    engine::Time::unscaledTime +=
        static_cast<double>(n) * engine::headless::HeadlessHost::kFrameSeconds;
    return;
  }
  host->RunFrames(n);
}

}  // namespace brisquel
