/*
 * Plays a pretend rewarded video as a small state machine driven by the unscaled clock. StartLoad
 * sets a due time, Tick turns it into a loaded video, StartShow uses that video up and opens the
 * screen, Tick grants the reward once the countdown has run, and Close or DetachScreen ends the
 * video. Outcomes go out through Deliver, so handlers run later from the main-thread queue. One ad
 * unit id, the latest given to StartLoad, is shared by the load, the video and their callbacks.
 */
#include "services/DesktopAds.h"

#include <algorithm>
#include <cctype>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/config/Config.h"

namespace brisquel {

namespace {

bool WebAddress(const std::string& url) {
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* scheme : {"https://", "http://"}) {
    std::string_view s(scheme);
    if (lower.size() > s.size() && lower.compare(0, s.size(), s) == 0) return true;
  }
  return false;
}

double Now() {
  return engine::Time::unscaledTime;
}

}  // namespace

DesktopAds::Settings DesktopAds::Settings::FromConfig(const engine::Config& config) {
  Settings s;
  s.loadDelaySeconds = config.GetDouble("ads.loadDelaySeconds");
  s.videoSeconds = config.GetDouble("ads.videoSeconds");
  s.failLoad = config.GetBool("ads.failLoad");
  s.failDisplay = config.GetBool("ads.failDisplay");
  s.linkUrl = config.GetString("ads.linkUrl");
  if (!s.linkUrl.empty() && !WebAddress(s.linkUrl)) {
    engine::Log::Error(
        "ads.linkUrl is not an http or https address; the video's link opens nothing");
    s.linkUrl.clear();
  }
  return s;
}

DesktopAds::~DesktopAds() = default;

void DesktopAds::AttachScreen(Screen* s) {
  screen = s;
}

void DesktopAds::DetachScreen(Screen* s) {
  // A screen that has already been replaced changes nothing, so a new scene may attach its screen
  // before the old one detaches.
  if (screen != s) return;
  if (playing) {
    // The video went away with its screen: closed, as the user would have closed it.
    playing = false;
    Deliver(Callback::Closed, adUnit);
  }
  screen = nullptr;
}

double DesktopAds::SecondsLeft() const {
  if (!playing || rewarded) return 0.0;
  return std::max(0.0, settings.videoSeconds - (Now() - playStart));
}

double DesktopAds::Progress() const {
  if (!playing) return 0.0;
  // A length of zero or less counts as fully played, which also keeps the division below from
  // dividing by zero.
  if (rewarded || settings.videoSeconds <= 0.0) return 1.0;
  return std::clamp((Now() - playStart) / settings.videoSeconds, 0.0, 1.0);
}

void DesktopAds::Close() {
  if (!playing) return;
  EndVideo();
  Deliver(Callback::Closed, adUnit);
}

void DesktopAds::Click() {
  if (!playing) return;
  Deliver(Callback::Clicked, adUnit);
  if (!settings.linkUrl.empty()) engine::Application::OpenURL(settings.linkUrl);
}

void DesktopAds::Tick() {
  double now = Now();
  if (loadDue && now >= *loadDue) {
    loadDue.reset();
    if (settings.failLoad) {
      Deliver(Callback::FailedToLoad, adUnit, kErrorNoFill);
    } else {
      loaded = true;
      Deliver(Callback::Loaded, adUnit);
    }
  }
  // A 5 second video begun at 10.0 earns its reward at the first Tick at 15.0 or later. The flag
  // stops later ticks from granting it again, and the video stays open until it is closed.
  if (playing && !rewarded && now - playStart >= settings.videoSeconds) {
    rewarded = true;
    Deliver(Callback::Rewarded, adUnit, 0, AdReward{kRewardLabel, 1});
  }
}

void DesktopAds::Restart() {
  loadDue.reset();
  loaded = false;
  // Ends the video without a Closed callback, unlike Close.
  if (playing) EndVideo();
}

void DesktopAds::StartLoad(const std::string& adUnitId) {
  // The id changes even while a load is pending, and that load then answers under the new id.
  adUnit = adUnitId;
  if (loadDue) return;
  // A video already loaded answers at once; otherwise the "network" takes its time.
  loadDue = Now() + (loaded ? 0.0 : settings.loadDelaySeconds);
}

bool DesktopAds::Ready(const std::string& adUnitId) const {
  return loaded && adUnitId == adUnit;
}

void DesktopAds::StartShow(const std::string& adUnitId) {
  if (!Ready(adUnitId)) return;
  // The video is used up even when displaying it fails, so another show needs another load.
  loaded = false;
  if (settings.failDisplay || !screen) {
    Deliver(Callback::FailedToDisplay, adUnit,
            settings.failDisplay ? kErrorCannotDisplay : kErrorNoScreen);
    return;
  }
  playing = true;
  rewarded = false;
  playStart = Now();
  // Opened last, so a screen that asks for SecondsLeft or Progress while opening sees the new
  // video's values.
  screen->OpenVideo();
}

void DesktopAds::EndVideo() {
  playing = false;
  if (screen) screen->CloseVideo();
}

}  // namespace brisquel
