#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

/// The environment a child starts with: this process's own, with these entries replaced; an
/// entry whose value is kUnset is left out.
using EnvChanges = std::map<std::string, std::string>;
inline const std::string kUnset = "<unset>";

/// What a finished command printed and how it ended (-1 when it did not end in time).
struct RunResult {
  int exitCode = -1;
  std::string out;
};

/// Runs a command to its end, or kills it after the timeout; stderr goes to the test's stderr,
/// or into `out` with stdout when `withStderr`.
RunResult RunCommand(const std::vector<std::string>& argv, const EnvChanges& env,
                     std::chrono::milliseconds timeout, bool withStderr = false);

/// A child process that lives as long as this object: the destructor stops it (SIGTERM, then
/// SIGKILL after two seconds) and reaps it, so a failing test leaves nothing running.
class Child {
 public:
  /// Starts argv; when passFd >= 0 the child keeps that descriptor open (Xvfb's -displayfd).
  Child(const std::vector<std::string>& argv, const EnvChanges& env, int passFd = -1,
        const std::string& outFile = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return id; }
  /// Sends SIGTERM and waits; the exit code, or nullopt when it had to be killed.
  std::optional<int> Stop(std::chrono::milliseconds grace);
  /// True while the process has not ended.
  bool Running();

 private:
  pid_t id = -1;
  std::optional<int> status;
};

/// An Xvfb server of its own on a display number the server picks (-displayfd), with one
/// screen of the given size; stopped by the destructor.
class Xvfb {
 public:
  Xvfb(int width, int height);
  /// ":N", or empty when the server did not come up.
  const std::string& display() const { return name; }

 private:
  std::optional<Child> server;
  std::string name;
};

/// The full path of a program found in PATH, or empty.
std::string FindInPath(const std::string& program);

}  // namespace e2e
