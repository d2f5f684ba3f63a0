#pragma once

#include <cstdint>

namespace engine {

/// The frame clock, advanced by the loop once a frame. Scaled values stand still at time scale 0;
/// the unscaled ones follow the host's clock (virtual in headless runs).
class Time {
 public:
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float smoothDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1.0f;
  /// Scaled seconds since launch.
  static inline double time = 0.0;
  static inline double unscaledTime = 0.0;
  static inline double fixedTime = 0.0;
  static inline std::int64_t frameCount = 0;

  /// Back to the values of a fresh process (a relaunch in the same process, tests).
  static void Reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = unscaledTime = fixedTime = 0.0;
    frameCount = 0;
  }
};

}  // namespace engine
