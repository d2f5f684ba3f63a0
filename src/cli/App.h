#pragma once

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/AppServices.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsStore.h"

namespace brisquel {

/// "0,120,0,60" as insets (left, top, right, bottom); nothing unless it is four whole numbers from
/// 0, separated by commas.
std::optional<engine::Insets> ParseInsets(std::string_view text);
/// Why insets cannot work on a `width` x `height` screen (they must leave a safe area of at least
/// kMinSafeWidth x kMinSafeHeight), or empty.
std::string InsetsProblem(const engine::Insets& insets, int width, int height);
/// The smallest safe area the game still fits in: that of its smallest window.
inline constexpr int kMinSafeWidth = 120;
inline constexpr int kMinSafeHeight = 200;

/// One run of the game on the headless back end: the settings store in the data folder, the
/// scene, the virtual clock. Launching again on the same data is a second launch, as a new
/// process would see it. The app holds the data folder's lock for its whole life, relaunches
/// included, so that a second copy on the same folder is refused.
class App {
 public:
  struct Options {
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    /// The device language as a POSIX locale; empty for the process locale.
    std::string locale;
    /// Pixels at the headless screen's edges outside its safe area.
    engine::Insets safeArea{};
    /// The headless screen's size in pixels (a phone's screen for the layout a window of that
    /// size shows); 0 keeps the screen as it is.
    int screenWidth = 0;
    int screenHeight = 0;
    /// The services' configuration file; none reads the default one.
    std::optional<std::filesystem::path> configFile{};
    AppServices::Kind services = AppServices::Kind::Headless;
    /// Where error lines go when the log file cannot be written: a caller that shows every
    /// line itself (the headless game) passes null.
    std::ostream* errorsWithoutLog = &std::cerr;
  };

  /// Throws std::runtime_error, before it changes anything in the folder, when another copy of
  /// the game holds the data folder, or when a link, a FIFO or a folder stands where the log or
  /// the settings store should be.
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Starts the app on the headless back end and runs its first frame.
  void Launch();
  /// The two halves of a launch, for a host of its own (the window): the process state, the store
  /// and the scene built; then, with the host's audio and screen in place, the creation hooks.
  void BeginLaunch();
  void EndLaunch();
  /// Ends the app as the platform does: nothing is saved.
  void Kill();
  bool Running() const { return scene != nullptr; }

  /// The store, opened on first use (scripts may write keys before the app starts).
  engine::PrefsStore& Store();
  engine::Scene& GetScene() { return *scene; }
  /// The headless host; only after Launch.
  engine::headless::HeadlessHost& Host() { return *host; }
  Options& GetOptions() { return options; }
  /// The outside services, kept across relaunches.
  AppServices& Services() { return *services; }

  /// Sends the app to the background (true) or brings it back.
  void Pause(bool paused);
  bool Paused() const { return paused; }
  /// Runs frames for `seconds` of real time; in the background the clock runs on without frames.
  void Advance(double seconds);
  void RunFrames(long n);

  static std::filesystem::path AssetRoot();

 private:
  Options options;
  std::unique_ptr<engine::DataDirLock> lock;
  std::unique_ptr<AppServices> services;
  std::unique_ptr<engine::PrefsStore> store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::headless::HeadlessHost> host;
  int fileSink = 0;
  int stderrSink = -1;
  bool paused = false;
};

}  // namespace brisquel
