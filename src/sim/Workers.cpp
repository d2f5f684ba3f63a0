#include "sim/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace brisquel::sim {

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

namespace {

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

Worker Spawn(const std::string& executable, const std::vector<std::string>& args) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    dup2(pipeFd[1], STDOUT_FILENO);
    close(pipeFd[0]);
    close(pipeFd[1]);
    execv(executable.c_str(), raw.data());
    _exit(127);
  }
  close(pipeFd[1]);
  fcntl(pipeFd[0], F_SETFD, FD_CLOEXEC);
  return {pid, pipeFd[0], {}};
}

// Reads what the worker has written; whole lines become records. False at end of output.
bool Drain(Worker& w, std::vector<MatchRecord>& out) {
  char buf[65536];
  ssize_t n = read(w.fd, buf, sizeof buf);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  w.pending.append(buf, static_cast<std::size_t>(n));
  std::size_t start = 0;
  for (std::size_t nl; (nl = w.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.push_back(
        MatchRecord::FromJson(nlohmann::json::parse(w.pending.substr(start, nl - start))));
  }
  w.pending.erase(0, start);
  return true;
}

}  // namespace

std::vector<MatchRecord> RunMatches(const RunConfig& config, const std::string& executable,
                                    const std::function<void(std::int64_t)>& progress) {
  std::vector<MatchRecord> records;
  records.reserve(static_cast<std::size_t>(std::max<std::int64_t>(config.matches, 0)));
  int jobs = config.WorkersUsed();
  if (jobs <= 1) {
    PlayRange(config, 0, config.matches, [&](const MatchRecord& r) {
      records.push_back(r);
      if (progress) progress(static_cast<std::int64_t>(records.size()));
    });
    return records;
  }
  std::vector<Worker> workers;
  for (int j = 0; j < jobs; ++j) {
    std::int64_t from = config.matches * j / jobs;
    std::int64_t to = config.matches * (j + 1) / jobs;
    workers.push_back(Spawn(executable, WorkerArguments(config, from, to - from)));
  }
  std::size_t open = workers.size();
  try {
    while (open > 0) {
      std::vector<pollfd> fds;
      std::vector<Worker*> owners;
      for (Worker& w : workers) {
        if (w.fd < 0) continue;
        fds.push_back({w.fd, POLLIN, 0});
        owners.push_back(&w);
      }
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
      }
      for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        if (!Drain(*owners[i], records)) {
          close(owners[i]->fd);
          owners[i]->fd = -1;
          --open;
        }
      }
      if (progress) progress(static_cast<std::int64_t>(records.size()));
    }
  } catch (...) {
    for (Worker& w : workers) {
      if (w.fd >= 0) close(w.fd);
      kill(w.pid, SIGTERM);
      waitpid(w.pid, nullptr, 0);
    }
    throw;
  }
  bool failed = false;
  for (Worker& w : workers) {
    int status = 0;
    waitpid(w.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  if (failed || static_cast<std::int64_t>(records.size()) != config.matches) {
    throw std::runtime_error("a simulation worker failed (" + std::to_string(records.size()) +
                             " of " + std::to_string(config.matches) + " matches came back)");
  }
  std::sort(records.begin(), records.end(),
            [](const MatchRecord& a, const MatchRecord& b) { return a.match < b.match; });
  return records;
}

}  // namespace brisquel::sim
