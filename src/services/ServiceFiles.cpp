/*
 * Reads small files under a size limit and replaces files by renaming a finished copy, reporting
 * failed system calls as text. Both functions work on POSIX descriptors, so that checks and flags
 * apply to the very file that was opened. A reading problem starts with a verb and leaves the
 * file's name to the caller; a writing problem names the path itself.
 */
#include "services/ServiceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brisquel {

namespace {

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

FileText ReadServiceFile(const std::filesystem::path& file, std::size_t maxBytes,
                         bool followLinks) {
  FileText result;
  // O_NONBLOCK lets the open return at once on a FIFO that has no writer. O_NOFOLLOW concerns only
  // the last path component, so links among the parent folders are still followed.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    // Copied at once, because later library calls may change errno.
    const int error = errno;
    if (error == ENOENT) {
      result.missing = true;
    } else {
      result.problem =
          error == ELOOP ? "is a symbolic link" : "cannot be opened (" + ErrorText(error) + ")";
    }
    return result;
  }
  struct stat info {};
  // Checked on the descriptor, not the path, so the file cannot be swapped between check and read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.problem = "is not a regular file";
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before any data arrived; trying again loses nothing.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.problem = "cannot be read (" + ErrorText(errno) + ")";
      ::close(fd);
      return result;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may grow while it is read.
    if (text.size() > maxBytes) {
      ::close(fd);
      result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
      return result;
    }
  }
  ::close(fd);
  result.text = std::move(text);
  return result;
}

std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path part = file;
  part += ".part";
  // The part file shares the target's folder, which keeps the rename within one directory. O_TRUNC
  // empties a leftover from an interrupted run.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return "cannot create " + part.string() + " (" + ErrorText(errno) + ")";
  std::size_t done = 0;
  std::string problem;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      problem = "cannot write " + part.string() + " (" + ErrorText(errno) + ")";
      break;
    }
    // A write may take less than it was offered: if 4,096 of 10,000 bytes go out, the next round
    // offers the remaining 5,904.
    done += static_cast<std::size_t>(wrote);
  }
  // Renamed before its data is on disk, the file could come back empty after a power cut.
  if (problem.empty() && ::fsync(fd) != 0) {
    problem = "cannot write " + part.string() + " (" + ErrorText(errno) + ")";
  }
  if (::close(fd) != 0 && problem.empty()) {
    problem = "cannot write " + part.string() + " (" + ErrorText(errno) + ")";
  }
  if (problem.empty() && ::rename(part.c_str(), file.c_str()) != 0) {
    problem = "cannot replace " + file.string() + " (" + ErrorText(errno) + ")";
  }
  // Every failure after the open ends here, so no part file is left behind and the first problem
  // is the one returned.
  if (!problem.empty()) ::unlink(part.c_str());
  return problem;
}

}  // namespace brisquel
