/*
 * Appends each event or user property as one JSON line to a file that is opened at the first
 * write. The public methods check Writing, build the line and pass it to Write, which opens the
 * file and moves it aside when the line would not fit. The descriptor and the size describe the
 * open file together, and Close resets both. A failure goes through Fail, which sets a flag that
 * nothing clears, so Writing stays false from then on.
 */
#include "services/FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/config/Config.h"

namespace brisquel {

namespace {

using json = nlohmann::ordered_json;

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

FileAnalyticsSink::Settings FileAnalyticsSink::Settings::FromConfig(
    const engine::Config& config, const std::filesystem::path& dataDir) {
  Settings s;
  s.enabled = config.GetBool("analytics.enabled");
  s.file = dataDir / kFileName;
  s.maxFileBytes = static_cast<std::uint64_t>(config.GetInt("analytics.maxFileBytes"));
  return s;
}

FileAnalyticsSink::FileAnalyticsSink(Settings s, Clock c)
    : settings(std::move(s)), clock(std::move(c)) {
  // An empty clock is replaced here, so the logging methods can call it without a check.
  if (!clock) {
    clock = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
}

FileAnalyticsSink::~FileAnalyticsSink() {
  Close();
}

std::filesystem::path FileAnalyticsSink::OlderFile() const {
  return settings.file.parent_path() / kOlderFileName;
}

void FileAnalyticsSink::SetUserProperty(const std::string& name, const std::string& value) {
  if (!Writing()) return;
  Write(json{{"t", clock()}, {"userProperty", name}, {"value", value}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void FileAnalyticsSink::LogEvent(const std::string& name) {
  if (!Writing()) return;
  // The ordered JSON type keeps members as listed: event "x" at time 100 becomes
  // {"t":100,"name":"x"}.
  Write(json{{"t", clock()}, {"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void FileAnalyticsSink::LogEvent(const std::string& name, const std::string& parameter, int value) {
  if (!Writing()) return;
  Write(json{{"t", clock()}, {"name", name}, {"params", {{parameter, value}}}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void FileAnalyticsSink::Write(std::string line) {
  line += '\n';
  if (fd < 0 && !Open()) return;
  // A line longer than the limit still goes into a file of its own.
  if (size > 0 && size + line.size() > settings.maxFileBytes) {
    Close();
    // Renaming replaces an older file already there, so a single older generation remains.
    if (std::rename(settings.file.c_str(), OlderFile().c_str()) != 0) {
      Fail("cannot be moved to " + OlderFile().string() + " (" + ErrorText(errno) + ")");
      return;
    }
    if (!Open()) return;
  }
  // One write per line, appended: a crash loses at most the line being written.
  std::size_t done = 0;
  // A write may take only part of the line, so the loop goes on from the first byte not yet
  // written. A call interrupted by a signal is simply repeated.
  while (done < line.size()) {
    const ssize_t wrote = ::write(fd, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      Fail("cannot be written (" + ErrorText(errno) + ")");
      return;
    }
    done += static_cast<std::size_t>(wrote);
  }
  size += line.size();
}

// A file made here is readable and writable by its owner only; an existing one keeps its mode.
bool FileAnalyticsSink::Open() {
  // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO in the file's place is refused, never followed.
  fd = ::open(settings.file.c_str(),
              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    Fail("cannot be opened (" + ErrorText(errno) + ")");
    return false;
  }
  struct stat info {};
  // Checks the opened descriptor rather than the path, so the answer concerns the very file that
  // will be written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Fail("is not a regular file");
    return false;
  }
  // Bytes left by an earlier run count toward the limit too.
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

void FileAnalyticsSink::Close() {
  if (fd >= 0) ::close(fd);
  // Marks the file as closed, so a second Close, as when the destructor follows Fail, does not
  // close the descriptor again.
  fd = -1;
  size = 0;
}

void FileAnalyticsSink::Fail(const std::string& problem) {
  // Callers have already put errno into the problem text, since closing may change it.
  Close();
  broken = true;
  engine::Log::Error("Analytics file " + settings.file.string() + " " + problem +
                     "; no more events are written in this run");
}

}  // namespace brisquel
