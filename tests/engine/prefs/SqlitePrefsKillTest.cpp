#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "KillRound.h"
#include "TempDir.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path WriterPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "prefs_kill_writer";
}

// A writer child whose reports arrive on a pipe.
class Writer {
 public:
  Writer(const fs::path& program, const fs::path& store) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    const std::string programText = program.string();
    const std::string storeText = store.string();
    char fdText[] = "3";
    char* argv[] = {const_cast<char*>(programText.c_str()), const_cast<char*>(storeText.c_str()),
                    fdText, nullptr};
    pid = fork();
    if (pid == 0) {
      // dup2 clears close-on-exec, so only the write end reaches the writer, as fd 3.
      if (dup2(fds[1], 3) < 0) _exit(126);
      execv(argv[0], argv);
      _exit(127);
    }
    close(fds[1]);
    readFd = fds[0];
  }
  ~Writer() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(readFd);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Takes the reports that arrive until `deadline` or until there are `enough`; false when
  // the pipe closed.
  bool ReadUntil(Clock::time_point deadline, int enough = INT_MAX) {
    for (;;) {
      if (reports >= enough) return true;
      auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
      if (left.count() <= 0) return true;
      timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                       static_cast<long>(left.count() % 1000000000)};
      pollfd waiting{readFd, POLLIN, 0};
      int ready = ppoll(&waiting, 1, &timeout, nullptr);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return true;
      if (!TakeReports()) return false;
    }
  }

  // Kills the writer and takes the reports it wrote before it died. Returns the wait status.
  int KillAndDrain() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    while (TakeReports()) {
    }
    return status;
  }

  int lastReported = 0;
  int reports = 0;

 private:
  bool TakeReports() {
    char buffer[4096];
    ssize_t got = read(readFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    while (pending.size() >= sizeof(int)) {
      std::memcpy(&lastReported, pending.data(), sizeof(int));
      pending.erase(0, sizeof(int));
      ++reports;
    }
    return true;
  }

  pid_t pid = -1;
  int readFd = -1;
  std::string pending;
};

// A writer process saves round after round and is killed with SIGKILL at random moments;
// after every kill the store must hold exactly one whole round, no older than the last round
// whose Save had returned.
TEST(SqlitePrefsKill, SavedValuesSurvive200Kills) {
  const fs::path writer = WriterPath();
  ASSERT_TRUE(fs::exists(writer)) << writer;
  test::TempDir dir;
  const fs::path file = dir.path / "settings.db";

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> shortRun(0, 3000);
  std::uniform_int_distribution<int> manySaves(900, 2500);

  const auto started = Clock::now();
  int stored = 0;
  int totalReports = 0;
  for (int n = 0; n < 200; ++n) {
    Writer child(writer, file);
    // Wait for the first report, so the kill lands among the Saves and not in start-up.
    // Every twentieth writer first saves past the 1000 WAL pages at which SQLite checkpoints
    // the WAL into the file, so kills also land in and after a checkpoint.
    const int firstReports = n % 20 == 19 ? manySaves(random) : 1;
    ASSERT_TRUE(child.ReadUntil(Clock::now() + std::chrono::seconds(30), firstReports))
        << "writer exited on its own";
    ASSERT_GE(child.reports, firstReports) << "writer too slow";
    ASSERT_TRUE(child.ReadUntil(Clock::now() + std::chrono::microseconds(shortRun(random))))
        << "writer exited on its own";
    const int status = child.KillAndDrain();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    totalReports += child.reports;

    auto store = SqlitePrefsStore::Open(
        file, [](const std::string& line) { ADD_FAILURE() << "unexpected error line: " << line; });
    ASSERT_FALSE(store->InMemory());
    const int round = store->GetInt("counter");
    // At most one round can be saved whose report the kill cut off.
    ASSERT_GE(round, child.lastReported) << "a saved round was lost at kill " << n;
    ASSERT_LE(round, child.lastReported + 1) << "kill " << n;
    ASSERT_GE(round, stored);
    ASSERT_TRUE(test::HoldsRound(*store, round)) << "store mixes rounds at kill " << n;
    stored = round;
  }
  const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
  RecordProperty("rounds", stored);
  RecordProperty("saves_reported", totalReports);
  std::printf("200 kills, %d rounds saved, %.1f s\n", stored, seconds);
}

}  // namespace
}  // namespace engine
