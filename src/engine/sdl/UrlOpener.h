#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace engine::sdl {

/// Opens web addresses with the desktop's handler (xdg-open). Only http:// and https:// addresses
/// without spaces or control characters are passed on, as one argument of a spawned program, never
/// through a shell. Children are reaped as they finish; one that fails is logged. Owned by the
/// host, which installs it as Application::urlOpener.
class UrlOpener {
 public:
  explicit UrlOpener(std::string program = "xdg-open") : program(std::move(program)) {}
  ~UrlOpener() { Reap(); }
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  /// Starts the program on `url`; false when the address is refused or the program did not start.
  bool Open(const std::string& url);
  /// Collects the children that have finished, logging those that failed; does not wait.
  void Reap();
  /// Waits for every child (tests, and nothing else: a handler may take its time).
  void WaitAll();
  std::size_t Running() const { return children.size(); }

  static bool IsWebAddress(const std::string& url);

 private:
  struct Child {
    pid_t pid;
    std::string url;
  };
  bool Collect(const Child& child, bool wait);

  std::string program;
  std::vector<Child> children;
};

}  // namespace engine::sdl
