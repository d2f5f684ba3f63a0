/*
 * Starts child processes, collects their output and makes sure they end. Spawn forks and execs,
 * and WaitFor polls for the end and reaps; RunCommand uses both for a command with a time limit,
 * while Child holds a long-running process and remembers its exit status. Xvfb builds on Child and
 * learns its display number through a pipe.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Inherited entries named in `changes` are dropped first, so a replaced variable appears once and
// an unset one not at all.
std::vector<std::string> Environment(const EnvChanges& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    if (!changes.count(key)) out.push_back(entry);
  }
  for (const auto& [k, v] : changes) {
    if (v != kUnset) out.push_back(k + "=" + v);
  }
  return out;
}

// Everything is prepared before fork(): the child only redirects and execs.
pid_t Spawn(const std::vector<std::string>& argv, const EnvChanges& env, int stdoutFd, int keepFd,
            bool stderrToo = false) {
  // The pointer arrays borrow these strings' buffers, so the strings must be complete before their
  // addresses are taken and stay alive until execve. Both arrays end in a null pointer, as execve
  // requires.
  std::vector<std::string> envStrings = Environment(env);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  // Its own process group, so that stopping it reaches what it starts too.
  setpgid(0, 0);
  int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0) dup2(devNull, 0);
  if (stdoutFd >= 0) dup2(stdoutFd, 1);
  if (stdoutFd >= 0 && stderrToo) dup2(stdoutFd, 2);
  // Runs after the dup2 calls: `stdoutFd` itself is closed here, while its copies on 1 and 2 stay
  // open.
  for (int fd = 3; fd < 256; ++fd)
    if (fd != keepFd) close(fd);
  // execve does not search PATH, so callers resolve the program first. An unresolved, empty name
  // fails here and shows up as exit code 127.
  execve(args[0], args.data(), envp.data());
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be flushed twice.
  _exit(127);
}

// Gives the exit code, 128 plus the signal number for a killed process (SIGKILL gives 137), -1
// when waitpid fails, or nullopt when time is up. The process is checked before the clock, so a
// zero timeout still polls once.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (r < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::string FindInPath(const std::string& program) {
  // A name containing a slash is taken as a path and returned without checking that it exists.
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

RunResult RunCommand(const std::vector<std::string>& argv, const EnvChanges& env,
                     std::chrono::milliseconds timeout, bool withStderr) {
  RunResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  std::vector<std::string> resolved = argv;
  resolved[0] = FindInPath(argv[0]);
  pid_t pid = Spawn(resolved, env, fds[1], -1, withStderr);
  // While the parent held this write end, read would never report end of file.
  close(fds[1]);
  auto deadline = Clock::now() + timeout;
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  auto code = WaitFor(
      pid,
      std::chrono::milliseconds(std::max<long>(
          0,
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count())));
  if (!code) {
    // The negative pid addresses the whole process group. The output gathered so far is still
    // returned, with exitCode left at -1.
    kill(-pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(2));
    return result;
  }
  result.exitCode = *code;
  return result;
}

Child::Child(const std::vector<std::string>& argv, const EnvChanges& env, int passFd,
             const std::string& outFile) {
  std::vector<std::string> resolved = argv;
  resolved[0] = FindInPath(argv[0]);
  int out = -1;
  // O_TRUNC empties the file at each start, so it holds the output of the latest child only.
  if (!outFile.empty()) out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  id = Spawn(resolved, env, out, passFd);
  if (out >= 0) close(out);
}

Child::~Child() {
  Stop(std::chrono::seconds(2));
}

// Polling also reaps an ended process, which can happen only once, so the status is stored here
// for later calls.
bool Child::Running() {
  if (status || id <= 0) return false;
  auto code = WaitFor(id, std::chrono::milliseconds(0));
  if (code) status = code;
  return !status;
}

std::optional<int> Child::Stop(std::chrono::milliseconds grace) {
  if (id <= 0) return status;
  if (!Running()) return status;
  kill(id, SIGTERM);
  if (auto code = WaitFor(id, grace)) {
    status = code;
    return status;
  }
  // SIGTERM went to the process alone; this reaches its group too. The second kill covers a child
  // that does not lead a group of its own.
  kill(-id, SIGKILL);
  kill(id, SIGKILL);
  WaitFor(id, std::chrono::seconds(2));
  // Marks the process as ended, so a later Stop, such as the destructor's, sends no more signals
  // and returns -1.
  status = -1;
  return std::nullopt;
}

Xvfb::Xvfb(int width, int height) {
  std::string program = FindInPath("Xvfb");
  if (program.empty()) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The write end must survive exec; the child closes every other descriptor.
  int writeEnd = fcntl(fds[1], F_DUPFD, 3);
  close(fds[1]);
  // The descriptor keeps its number across fork and exec, so the same value goes into the command
  // line and to Child as the one to leave open.
  server.emplace(
      std::vector<std::string>{program, "-displayfd", std::to_string(writeEnd), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24",
                               "-nolisten", "tcp", "-noreset"},
      EnvChanges{}, writeEnd);
  // With the parent's copy closed, a server that dies early ends the read loop at once instead of
  // using up the ten seconds.
  close(writeEnd);
  // The server writes its display number once it accepts connections.
  std::string number;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  // The number may arrive in pieces, so reading goes on until its newline.
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char c[16];
    ssize_t n = read(fds[0], c, sizeof c);
    if (n <= 0) break;
    number.append(c, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (!number.empty()) name = ":" + number;
}

}  // namespace e2e
