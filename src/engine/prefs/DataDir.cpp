#include "engine/prefs/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

fs::path ChooseDataDir(const std::optional<fs::path>& override, const GetEnv& getEnv) {
  if (override) return *override;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = getEnv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "brisquel";
  const char* home = getEnv("HOME");
  if (home == nullptr || *home == '\0') {
    throw std::runtime_error(
        "Cannot find the data folder: HOME is not set and XDG_DATA_HOME is not an absolute "
        "path; use --data-dir");
  }
  return fs::path(home) / ".local" / "share" / "brisquel";
}

[[noreturn]] void CannotCreate(const fs::path& dir, const std::string& why) {
  throw std::runtime_error("Cannot create the data folder " + dir.string() + ": " + why);
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The log and the store are opened by name in this folder, so nobody else may be able to put
// anything there.
void RequirePrivate(const fs::path& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) {
    throw std::runtime_error("Cannot use the data folder " + dir.string() + ": " +
                             std::generic_category().message(errno));
  }
  if (info.st_uid != ::geteuid()) {
    throw std::runtime_error("The data folder " + dir.string() + " belongs to another user (uid " +
                             std::to_string(info.st_uid) +
                             "); use a folder of your own with --data-dir");
  }
  // A folder writable by the user's own group is common under user-private groups (umask 002);
  // only a group of other people is a risk.
  const bool othersMayWrite = (info.st_mode & S_IWOTH) != 0;
  const bool strangersGroupMayWrite = (info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid();
  if (othersMayWrite || strangersGroupMayWrite) {
    throw std::runtime_error("The data folder " + dir.string() +
                             " can be written by other users (mode " + Octal(info.st_mode) +
                             "); make it private (chmod 700) or use another --data-dir");
  }
}

// Folders of the system itself: a data folder there (named directly or through a link) would
// scatter the game's files among the system's, which only root could do and nobody means.
std::optional<std::string> SystemFolder(const fs::path& real) {
  auto within = [&real](const fs::path& base) {
    const fs::path rel = real.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
  };
  if (real == real.root_path()) return real.string();
  // The system's own temporary folder is for everybody's files.
  if (within("/var/tmp")) return std::nullopt;
  for (const char* name : {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
                           "/proc", "/run", "/sbin", "/sys", "/usr", "/var"}) {
    if (within(name)) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const GetEnv& getEnv) {
  const fs::path chosen = ChooseDataDir(
      override, getEnv ? getEnv : GetEnv([](const char* name) { return std::getenv(name); }));
  // Everything that later builds a path from the folder must get the same folder, whatever the
  // working folder is by then.
  std::error_code absoluteError;
  const fs::path dir = fs::absolute(chosen, absoluteError);
  if (absoluteError) CannotCreate(chosen, absoluteError.message());
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    std::error_code ec;
    fs::file_status status = fs::status(partial, ec);
    if (fs::is_directory(status)) continue;
    if (fs::exists(status)) CannotCreate(dir, partial.string() + " is not a folder");
    if (::mkdir(partial.c_str(), 0700) == 0) {
      // The umask may take bits away; the folder is private to the user, exactly 0700.
      ::chmod(partial.c_str(), 0700);
    } else if (errno != EEXIST) {
      CannotCreate(dir, std::generic_category().message(errno));
    }
  }
  if (!fs::is_directory(dir)) CannotCreate(dir, "it is not a folder");
  // The folder as it really is: a link in the path is resolved once, here, so that what is
  // checked is what every later file is opened in.
  std::error_code realError;
  const fs::path real = fs::canonical(dir, realError);
  if (realError) CannotCreate(dir, realError.message());
  if (auto system = SystemFolder(real)) {
    throw std::runtime_error("The data folder " + dir.string() +
                             (real == dir ? "" : " (" + real.string() + ")") + " is in " + *system +
                             ", a folder of the system; use a folder of your own with " +
                             "--data-dir");
  }
  RequirePrivate(real);
  return real;
}

std::optional<std::string> NotARegularFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  switch (info.st_mode & S_IFMT) {
    case S_IFREG:
      return std::nullopt;
    case S_IFLNK:
      return "a symbolic link";
    case S_IFIFO:
      return "a FIFO";
    case S_IFDIR:
      return "a folder";
    case S_IFSOCK:
      return "a socket";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    default:
      return "not a regular file";
  }
}

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  const fs::path file = dir / kFileName;
  if (auto kind = NotARegularFile(file)) {
    throw std::runtime_error("The lock file " + file.string() + " is " + *kind +
                             ", not a file; remove it");
  }
  // O_NONBLOCK: a FIFO put there in the meantime must not hang the start.
  fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    reason = "cannot open " + file.string() + ": " + std::generic_category().message(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    throw std::runtime_error("The lock file " + file.string() + " is not a file; remove it");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    outcome = Outcome::Taken;
    return;
  }
  const int error = errno;
  ::close(fd);
  fd = -1;
  if (error == EWOULDBLOCK) {
    outcome = Outcome::Held;
  } else {
    reason = "cannot lock " + file.string() + ": " + std::generic_category().message(error);
  }
}

DataDirLock::~DataDirLock() {
  // Closing the only descriptor of the open file releases the flock.
  if (fd >= 0) ::close(fd);
}

}  // namespace engine
