/*
 * Splits a run of matches into adjoining ranges and plays them, directly in this process when one
 * worker is enough, otherwise in child processes started with the hidden worker-range option. Each
 * child writes one record per line to its standard output, a pipe that the parent polls. The
 * parent turns lines into records and passes them to the listener, so records arrive in match
 * order within a worker but interleaved between workers. A worker is judged only after its exit
 * status has been collected, which follows the end of its output or a kill.
 */
#include "sim/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace brisquel::sim {

// A worker knows only what stands here, so a match setting left out would silently fall back to
// its default in the child. The run's own seed is passed unshifted, because PlayRange derives each
// match's seed from its absolute index.
std::vector<std::string> WorkerArguments(const RunConfig& config, std::int64_t from,
                                         std::int64_t count) {
  const MatchConfig& m = config.match;
  std::vector<std::string> args = {"simulate",
                                   "--worker-range",
                                   std::to_string(from) + ":" + std::to_string(count),
                                   "--seed",
                                   std::to_string(config.seed),
                                   "--seats",
                                   std::to_string(m.seats),
                                   "--rules",
                                   std::to_string(m.rules),
                                   "--ai-control",
                                   std::to_string(m.aiControl),
                                   "--home-boost",
                                   std::to_string(m.homeBoost),
                                   "--dice1-blocked",
                                   std::to_string(m.dice1Blocked),
                                   "--first",
                                   m.firstRandom ? "random" : "seat1"};
  // Rounded to an integer because the option accepts plain whole numbers only; printed as a
  // double, 14400 would become "14400.000000" and be refused.
  args.insert(args.end(), {"--stuck-after", std::to_string(std::llround(m.maxGameSeconds))});
  if (!config.dataDir.empty()) args.insert(args.end(), {"--data-dir", config.dataDir});
  if (m.flash) args.push_back("--flash");
  if (!m.timeJump) args.push_back("--no-time-jump");
  return args;
}

void PlayRange(const RunConfig& config, std::int64_t from, std::int64_t count,
               const std::function<void(const MatchRecord&)>& sink) {
  MatchTable table(config.match);
  for (std::int64_t i = from; i < from + count; ++i) {
    sink(table.Play(MatchSeed(config.seed, i), i));
  }
}

// Multiplying before dividing makes each range end where the next begins, with sizes that differ
// by at most one. For 10 matches and 4 workers the bounds are 0, 2, 5, 7 and 10, giving counts of
// 2, 3, 2 and 3.
std::vector<MatchRange> WorkerRanges(const RunConfig& config) {
  int jobs = config.WorkersUsed();
  std::vector<MatchRange> ranges;
  for (int j = 0; j < jobs; ++j) {
    std::int64_t from = config.matches * j / jobs;
    std::int64_t to = config.matches * (j + 1) / jobs;
    ranges.push_back({from, to - from});
  }
  return ranges;
}

namespace {

using Clock = std::chrono::steady_clock;

struct Worker {
  int number = 0;
  MatchRange range;
  pid_t pid = -1;
  int fd = -1;
  // Bytes after the last newline, kept until the rest of their line arrives.
  std::string pending;
  // Also fixes the next match due, range.from + received.
  std::int64_t received = 0;
  Clock::time_point heard;
  /// Why it was stopped, when the parent stopped it.
  std::string stopped;
  // Once set, the pid may be given to another process, so it must no longer be signalled or waited
  // for.
  bool reaped = false;
  int status = 0;
};

void Spawn(Worker& w, const std::string& executable, const std::vector<std::string>& args) {
  int pipeFd[2];
  // Close-on-exec, so that no worker holds another's pipe open; dup2 clears it for stdout.
  if (pipe2(pipeFd, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // The pointers lead into the strings of argv, so they are taken only once that vector has its
  // final size.
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    int error = errno;
    close(pipeFd[0]);
    close(pipeFd[1]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(error));
  }
  if (pid == 0) {
    dup2(pipeFd[1], STDOUT_FILENO);
    execv(executable.c_str(), raw.data());
    // Unlike exit, this neither runs the parent's exit handlers nor flushes its copied stdio
    // buffers a second time. The 127 reaches Verdict as the exit code.
    _exit(127);
  }
  // While the parent held a write end itself, reading would never report the end of the worker's
  // output.
  close(pipeFd[1]);
  w.pid = pid;
  w.fd = pipeFd[0];
  w.heard = Clock::now();
}

std::string Name(const Worker& w) {
  std::string last = std::to_string(w.range.from + w.range.count - 1);
  return "worker " + std::to_string(w.number) + " (pid " + std::to_string(w.pid) + ", matches " +
         std::to_string(w.range.from) + " to " + last + ")";
}

std::string Done(const Worker& w) {
  return std::to_string(w.received) + " of " + std::to_string(w.range.count) + " matches";
}

// Reads what the worker has written; whole lines become records. False at the end of its
// output, or when it sent a line that is no record (it is then stopped).
bool Drain(Worker& w, const RunListener& listener) {
  char buf[65536];
  ssize_t n = read(w.fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  w.heard = Clock::now();
  w.pending.append(buf, static_cast<std::size_t>(n));
  std::size_t start = 0;
  // With "A\nB\nC" pending, A and B are parsed and C stays for the next read.
  for (std::size_t nl; (nl = w.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    MatchRecord record;
    try {
      record = MatchRecord::FromJson(nlohmann::json::parse(w.pending.substr(start, nl - start)));
    } catch (const std::exception&) {
      w.stopped = "sent a line that is not a match record after " + Done(w);
      return false;
    }
    // A worker plays its range in ascending order, so a gap or a repeat shows at once: with a
    // range from 5 and 2 records received, only match 7 is accepted.
    if (record.match != w.range.from + w.received) {
      w.stopped = "sent match " + std::to_string(record.match) + " where match " +
                  std::to_string(w.range.from + w.received) + " was due";
      return false;
    }
    ++w.received;
    if (listener.record) listener.record(record);
  }
  w.pending.erase(0, start);
  return true;
}

void Close(Worker& w) {
  if (w.fd >= 0) close(w.fd);
  w.fd = -1;
}

// SIGKILL, not SIGTERM: a stopped process only takes SIGKILL before it is continued.
void Kill(Worker& w) {
  Close(w);
  if (!w.reaped) {
    kill(w.pid, SIGKILL);
    waitpid(w.pid, &w.status, 0);
    w.reaped = true;
  }
}

bool Reap(Worker& w, bool block) {
  if (w.reaped) return true;
  pid_t got = waitpid(w.pid, &w.status, block ? 0 : WNOHANG);
  // ECHILD means there is no such child left to wait for; status then stays 0 and the verdict
  // rests on the record count.
  if (got == w.pid || (got < 0 && errno == ECHILD)) w.reaped = true;
  return w.reaped;
}

// Empty for a worker that played its whole range and exited cleanly.
std::string Verdict(const Worker& w) {
  // Tested first, since the parent's own SIGKILL would otherwise be reported as a death by signal.
  if (!w.stopped.empty()) return Name(w) + " " + w.stopped + "; it was killed";
  if (WIFSIGNALED(w.status)) {
    int sig = WTERMSIG(w.status);
    const char* what = strsignal(sig);
    return Name(w) + " was killed by signal " + std::to_string(sig) + " (" +
           (what ? what : "unknown") + ") after " + Done(w);
  }
  if (WIFEXITED(w.status) && WEXITSTATUS(w.status) != 0) {
    return Name(w) + " exited with code " + std::to_string(WEXITSTATUS(w.status)) + " after " +
           Done(w);
  }
  if (w.received != w.range.count) return Name(w) + " ended after " + Done(w);
  return {};
}

}  // namespace

// Returns the number of failed workers. Records that a worker delivered before failing have
// already reached the listener and stay counted.
int RunMatches(const RunConfig& config, const std::string& executable,
               const RunListener& listener) {
  std::int64_t back = 0;
  int jobs = config.WorkersUsed();
  if (jobs <= 1) {
    PlayRange(config, 0, config.matches, [&](const MatchRecord& r) {
      if (listener.record) listener.record(r);
      if (listener.progress) listener.progress(++back);
    });
    return 0;
  }
  const auto silence = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(config.workerSilenceSeconds));
  std::vector<Worker> workers(static_cast<std::size_t>(jobs));
  std::vector<MatchRange> ranges = WorkerRanges(config);
  int failed = 0;
  // Called once per worker after it is reaped, for clean ends too: an empty verdict counts as no
  // failure.
  auto fail = [&](const Worker& w) {
    std::string line = Verdict(w);
    if (line.empty()) return;
    ++failed;
    if (listener.failure) listener.failure(line);
  };
  try {
    for (std::size_t j = 0; j < workers.size(); ++j) {
      workers[j].number = static_cast<int>(j) + 1;
      workers[j].range = ranges[j];
      Spawn(workers[j], executable, WorkerArguments(config, ranges[j].from, ranges[j].count));
    }
    for (;;) {
      std::vector<pollfd> fds;
      std::vector<Worker*> owners;
      bool waiting = false;
      Clock::time_point now = Clock::now();
      Clock::duration wait = silence;
      for (Worker& w : workers) {
        if (w.reaped) continue;
        waiting = true;
        // Sleeps until the nearest silence deadline: with a limit of 600 s and a worker last heard
        // 590 s ago, 10 s remain. The floor of zero matters because poll takes a negative timeout
        // as endless.
        wait = std::min(wait, std::max(Clock::duration::zero(), w.heard + silence - now));
        if (w.fd < 0) continue;
        fds.push_back({w.fd, POLLIN, 0});
        owners.push_back(&w);
      }
      if (!waiting) break;
      // A worker that closed its output is soon gone: look again shortly, not at its silence.
      if (fds.size() < static_cast<std::size_t>(std::count_if(workers.begin(), workers.end(),
                                                              [](auto& w) { return !w.reaped; })))
        wait = std::min<Clock::duration>(wait, std::chrono::milliseconds(10));
      // Rounded up, as rounding down would wake just before the deadline and spin with a zero
      // timeout.
      auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
      if (poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(ms, 1 << 30))) < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
      }
      std::int64_t before = back;
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        Worker& w = *owners[i];
        std::int64_t had = w.received;
        bool open = Drain(w, listener);
        back += w.received - had;
        if (!w.stopped.empty()) {
          Kill(w);
          fail(w);
        } else if (!open) {
          Close(w);
        }
      }
      now = Clock::now();
      for (Worker& w : workers) {
        if (w.reaped) continue;
        // Reaped only after its output has ended; a reaped worker is no longer polled, so records
        // still in the pipe would be lost.
        if (w.fd < 0 && Reap(w, false)) {
          fail(w);
          continue;
        }
        // Also catches a worker that closed its output but does not exit.
        if (now - w.heard >= silence) {
          w.stopped = "sent nothing for " +
                      std::to_string(std::llround(config.workerSilenceSeconds)) + " s after " +
                      Done(w);
          Kill(w);
          fail(w);
        }
      }
      if (back != before && listener.progress) listener.progress(back);
    }
  } catch (...) {
    // An exception, including one from a listener, must leave no child running; a pid of -1 marks
    // a worker not yet started.
    for (Worker& w : workers)
      if (w.pid > 0) Kill(w);
    throw;
  }
  return failed;
}

}  // namespace brisquel::sim
