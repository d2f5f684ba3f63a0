#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace brisquel {

/// How the window game was asked to run from the command line.
struct WindowArgs {
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  std::string window = "480x800";
  float speed = 1.0f;
  bool audio = true;
  /// Quit after this many frames (0: run until the window closes), for measurements.
  long quitAfterFrames = 0;
};

/// Opens the game's window and runs it until it closes; the exit code.
int RunWindowGame(const WindowArgs& args);

}  // namespace brisquel
