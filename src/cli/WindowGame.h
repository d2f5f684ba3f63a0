#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Math.h"

namespace brisquel {

/// How the window game was asked to run from the command line.
struct WindowArgs {
  std::filesystem::path dataDir;
  /// The services' configuration file (`--config`); none reads the default one.
  std::optional<std::filesystem::path> configFile;
  std::uint64_t seed = 1;
  std::string window = "480x800";
  /// The window was asked for: it must fit the screen.
  bool windowGiven = false;
  float speed = 1.0f;
  bool audio = true;
  /// Quit after this many frames (0: run until the window closes), for measurements.
  long quitAfterFrames = 0;
  /// Check the game's invariants after every frame and end with 1 at the first broken one.
  bool checkInvariants = false;
  /// Pixels at the screen's edges outside its safe area, as `--safe-area` gave them.
  engine::Insets safeArea;
  std::string safeAreaText;
};

/// The narrowest and widest shapes the window game's screen takes: any phone held upright up to
/// a tablet; a window beyond them shows the nearer one with black bars.
inline constexpr engine::Vec2 kNarrowestScreen{2.0f, 5.0f};
inline constexpr engine::Vec2 kWidestScreen{3.0f, 4.0f};

/// Game time runs at most this many times faster than real time: beyond it a frame of real time
/// holds so many game frames that the window stops answering.
inline constexpr float kMaxSpeed = 100.0f;

/// Why a window size such as "480x800" cannot work (its form, or outside 120x200 to 8192x8192),
/// or empty.
std::string WindowSizeProblem(std::string_view text);
/// Why a speed cannot work (it must be above 0 and at most kMaxSpeed), or empty.
std::string SpeedProblem(float speed);

/// Opens the game's window and runs it until it closes; the exit code: 2 for arguments that
/// cannot work (a window larger than the screen included), 1 when there is no display.
int RunWindowGame(const WindowArgs& args);

}  // namespace brisquel
