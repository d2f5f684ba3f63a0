#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// A rectangle in screen pixels, origin at the bottom left as the platform reports safe areas.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  constexpr bool operator==(const Rect&) const = default;
};

/// Distances in pixels from the screen's edges to its safe area.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool operator==(const Insets&) const = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The device as the game sees it: platform flag, quitting, web links, the device language, the
/// screen and screenshots. Process-wide, as the platform is; a back end fills it in and the
/// headless one records what the game asked for.
class Application {
 public:
  static inline bool isMobilePlatform = false;
  static inline bool quitRequested = false;
  /// Whether the records of what the game asked for (the addresses opened, the screenshots, the
  /// sounds played) are kept. Scripts and tests read them; a window back end turns them off, so
  /// that a long session's memory stays flat.
  static inline bool keepRecords = true;
  static inline std::vector<std::string> openedUrls;
  /// The device language as a POSIX locale ("fr_FR.UTF-8"); empty means read the environment.
  static inline std::string localeOverride;
  /// The folder for the game's own files (settings, log, screenshots).
  static inline std::string persistentDataPath;
  /// Opens a web address through the back end, when it has one.
  static inline std::function<void(const std::string&)> urlOpener;

  static void Quit() { quitRequested = true; }
  static void OpenURL(const std::string& url);
  /// The locale from LC_ALL, then LC_MESSAGES, then LANG (or the override).
  static std::string DeviceLocale();
};

class Screen {
 public:
  static inline int width = 480;
  static inline int height = 800;
  static inline float dpi = 160.0f;
  static inline Rect safeArea{0.0f, 0.0f, 480.0f, 800.0f};
  static inline ScreenOrientation orientation = ScreenOrientation::Portrait;
  static inline int sleepTimeout = 0;
  static inline std::vector<std::string> screenshots;
  /// Writes a picture of the screen, `superSize` times the screen resolution, to `file` through
  /// the back end, when it has one.
  static inline std::function<bool(const std::string&, int)> screenshotWriter;

  static bool CaptureScreenshot(const std::string& file, int superSize = 1);
  /// The safe area of a `width` x `height` screen inside `insets`; insets larger than the screen
  /// leave an empty area at their meeting point rather than a negative one.
  static Rect SafeAreaWithin(int width, int height, const Insets& insets);
};

}  // namespace engine
