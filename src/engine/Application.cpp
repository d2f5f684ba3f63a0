/*
 * Requests to open a page or take a screenshot are noted in the public record vectors while
 * keepRecords is set, then passed to the back end's callback if one is installed.
 */
#include "engine/Application.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

void Application::OpenURL(const std::string& url) {
  if (keepRecords) openedUrls.push_back(url);
  if (urlOpener) urlOpener(url);
}

std::string Application::DeviceLocale() {
  if (!localeOverride.empty()) return localeOverride;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable that is set but empty counts as unset, so the next name is tried.
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

bool Screen::CaptureScreenshot(const std::string& file, int superSize) {
  if (Application::keepRecords) screenshots.push_back(file);
  return screenshotWriter ? screenshotWriter(file, superSize) : false;
}

Rect Screen::SafeAreaWithin(int width, int height, const Insets& insets) {
  int left = std::clamp(insets.left, 0, std::max(width, 0));
  int bottom = std::clamp(insets.bottom, 0, std::max(height, 0));
  // With width 100, left 70 and right 50, this gives max(100 - 70 - 50, 0) = 0.
  int w = std::max(width - left - std::max(insets.right, 0), 0);
  int h = std::max(height - bottom - std::max(insets.top, 0), 0);
  return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(w),
          static_cast<float>(h)};
}

}  // namespace engine
