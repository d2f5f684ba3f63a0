#include "engine/prefs/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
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

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const GetEnv& getEnv) {
  const fs::path dir = ChooseDataDir(
      override, getEnv ? getEnv : GetEnv([](const char* name) { return std::getenv(name); }));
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
  return dir;
}

}  // namespace engine
