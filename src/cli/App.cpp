#include "cli/App.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "app/ProcessState.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "scene/GameScene.h"

namespace brisquel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreFile = "settings.db";
constexpr const char* kLogFile = "brisquel.log";

// The store and its side files must be plain files: SQLite follows links and blocks on a FIFO.
void RequirePlainStoreFiles(const fs::path& dir) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path file = dir / (std::string(kStoreFile) + suffix);
    if (auto kind = engine::NotARegularFile(file)) {
      throw std::runtime_error("The settings store file " + file.string() + " is " + *kind +
                               ", not a file; remove it or use another --data-dir");
    }
  }
}

// The log is appended to, never through a link, and a FIFO in its place does not block.
// Nothing but a file that cannot be opened at all (a read-only folder) leaves the run without
// its log, as before.
class LogFile {
 public:
  explicit LogFile(const fs::path& file) {
    if (auto kind = engine::NotARegularFile(file)) Refuse(file, *kind);
    fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                0600);
    if (fd < 0) {
      if (errno == ELOOP) Refuse(file, "a symbolic link");
      failure = std::generic_category().message(errno);
      return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      fd = -1;
      Refuse(file, "not a regular file");
    }
  }
  ~LogFile() {
    if (fd >= 0) ::close(fd);
  }
  /// Why the file could not be opened; empty when it is open.
  const std::string& Failure() const { return failure; }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // One write a line, so that a crash keeps the lines before it.
  void Write(engine::Log::Level level, const std::string& line) const {
    if (fd < 0) return;
    const std::string text =
        (level == engine::Log::Level::Error ? "error: " : "log: ") + line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      // A full disk loses log lines, never the game.
      if (wrote <= 0) return;
      done += static_cast<std::size_t>(wrote);
    }
  }

 private:
  [[noreturn]] static void Refuse(const fs::path& file, const std::string& kind) {
    throw std::runtime_error("The log file " + file.string() + " is " + kind +
                             ", not a file; remove it or use another --data-dir");
  }

  int fd = -1;
  std::string failure;
};

}  // namespace

std::optional<engine::Insets> ParseInsets(std::string_view text) {
  int values[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    // Digits only: from_chars would take a sign.
    if (at == end || *at < '0' || *at > '9') return std::nullopt;
    auto [stop, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc{}) return std::nullopt;
    at = stop;
  }
  if (at != end) return std::nullopt;
  return engine::Insets{values[0], values[1], values[2], values[3]};
}

std::string InsetsProblem(const engine::Insets& insets, int width, int height) {
  if (insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0) {
    return "the insets must be 0 or more";
  }
  // In 64 bits: the four values may each be near the largest int.
  long long w = static_cast<long long>(width) - insets.left - insets.right;
  long long h = static_cast<long long>(height) - insets.top - insets.bottom;
  if (w >= kMinSafeWidth && h >= kMinSafeHeight) return {};
  return "the insets leave " + std::to_string(std::max(w, 0LL)) + "x" +
         std::to_string(std::max(h, 0LL)) + " of the " + std::to_string(width) + "x" +
         std::to_string(height) + " screen; the safe area must be at least " +
         std::to_string(kMinSafeWidth) + "x" + std::to_string(kMinSafeHeight);
}

App::App(Options opts) : options(std::move(opts)) {
  // Before anything in the folder is touched: a second copy changes nothing there.
  lock = std::make_unique<engine::DataDirLock>(options.dataDir);
  if (lock->GetOutcome() == engine::DataDirLock::Outcome::Held) {
    throw std::runtime_error("Another copy of the game is already running on the data folder " +
                             options.dataDir.string());
  }
  RequirePlainStoreFiles(options.dataDir);
  auto log = std::make_shared<LogFile>(options.dataDir / kLogFile);
  fileSink = engine::Log::AddSink(
      [log](engine::Log::Level level, const std::string& line) { log->Write(level, line); });
  // Without its log a failure would go unseen: errors are shown on stderr instead, once each.
  if (!log->Failure().empty() && options.errorsWithoutLog) {
    std::ostream* out = options.errorsWithoutLog;
    *out << "brisquel: the log cannot be written at " << (options.dataDir / kLogFile).string()
         << " (" << log->Failure() << "); errors are shown here instead\n";
    stderrSink = engine::Log::AddSink([out](engine::Log::Level level, const std::string& line) {
      if (level == engine::Log::Level::Error) *out << "error: " << line << '\n';
    });
  }
  if (lock->GetOutcome() == engine::DataDirLock::Outcome::Unavailable) {
    engine::Log::Error("The data folder is not locked (" + lock->Reason() +
                       "); a second copy of the game would not be noticed");
  }
  services = std::make_unique<AppServices>(options.services, options.configFile, options.dataDir);
}

App::~App() {
  Kill();
  engine::Prefs::Install(nullptr);
  store.reset();
  engine::Log::RemoveSink(fileSink);
  if (stderrSink >= 0) engine::Log::RemoveSink(stderrSink);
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
        options.dataDir / kStoreFile, [](const std::string& line) { engine::Log::Error(line); });
    engine::Prefs::Install(store.get());
  }
  return *store;
}

void App::Launch() {
  if (options.screenWidth > 0 && options.screenHeight > 0) {
    engine::Screen::width = options.screenWidth;
    engine::Screen::height = options.screenHeight;
  }
  engine::Screen::safeArea = engine::Screen::SafeAreaWithin(
      engine::Screen::width, engine::Screen::height, options.safeArea);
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
  services->HandOver(*scene);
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
