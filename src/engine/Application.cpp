#include "engine/Application.h"

#include <cstdlib>

namespace engine {

void Application::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (urlOpener) urlOpener(url);
}

std::string Application::DeviceLocale() {
  if (!localeOverride.empty()) return localeOverride;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

bool Screen::CaptureScreenshot(const std::string& file, int superSize) {
  screenshots.push_back(file);
  return screenshotWriter ? screenshotWriter(file, superSize) : false;
}

}  // namespace engine
