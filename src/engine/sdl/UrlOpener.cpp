/*
 * Checks an address, starts the handler program on it and keeps a record of the child until it has
 * been waited for. Open first reaps children that have already finished, then refuses the address
 * or spawns. Reap and WaitAll both go through Collect, which logs a failed child and tells whether
 * its record can go.
 */
#include "engine/sdl/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace engine::sdl {

namespace {
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
  std::size_t schemeLength = StartsWithNoCase(url, "https://")  ? 8
                             : StartsWithNoCase(url, "http://") ? 7
                                                                : 0;
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // The unsigned cast keeps UTF-8 bytes from 0x80 up out of this range; as negative chars they
    // would be refused.
    return u <= 0x20 || u == 0x7F;
  });
}

bool UrlOpener::Open(const std::string& url) {
  Reap();
  if (!IsWebAddress(url)) {
    Log::Error("OpenURL: refused an address that is not a plain http or https one");
    return false;
  }
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    Log::Error("OpenURL: cannot start " + program + ": " + std::strerror(err));
    return false;
  }
  children.push_back({pid, url});
  return true;
}

bool UrlOpener::Collect(const Child& child, bool wait) {
  int status = 0;
  pid_t r = 0;
  do {
    // With WNOHANG the result is 0 while the child still runs, so its record stays.
    r = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  if (r < 0) return true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  // A child ended by a signal is reported the shell's way: signal 9 gives 137.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  Log::Error("OpenURL: " + program + " failed with status " + std::to_string(code) + " for " +
             child.url);
  return true;
}

void UrlOpener::Reap() {
  std::erase_if(children, [this](const Child& c) { return Collect(c, false); });
}

void UrlOpener::WaitAll() {
  for (const Child& c : children) Collect(c, true);
  children.clear();
}

}  // namespace engine::sdl
