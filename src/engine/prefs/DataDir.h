#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

/// Reads one environment variable; nullptr when it is not set. Empty means the process
/// environment.
using GetEnv = std::function<const char*(const char*)>;

/// The folder that holds the settings store, the log and screenshots: `override` when given,
/// else $XDG_DATA_HOME/brisquel when XDG_DATA_HOME is an absolute path, else
/// $HOME/.local/share/brisquel. Missing folders on the way are created with mode 0700; an
/// existing folder keeps its mode. Throws std::runtime_error when the folder cannot be made.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& override,
                                     const GetEnv& getEnv = {});

}  // namespace engine
