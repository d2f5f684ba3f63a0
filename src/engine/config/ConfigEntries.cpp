/*
 * Holds the fixed table that gives each configuration setting its name, value type, default, help
 * text, secrecy and allowed range. The table is built on the first call to Entries, and later
 * calls return a view of the same storage. Readers look an entry up by its name string, as
 * HttpClientSettings::FromConfig does with five "http." names, so renaming one here means changing
 * its readers too: the typed getters throw std::logic_error for an undeclared name or a wrong
 * type.
 */
#include <vector>

#include "engine/config/Config.h"

namespace engine {

// Every outside service's address, key and switch, each declared once. Keys are never compiled
// in: secret entries default to empty.
std::span<const ConfigEntry> Config::Entries() {
  using T = ConfigEntry::Type;
  // The columns follow the field order of ConfigEntry: name, type, default, description, secret,
  // min, max. The C++ type of the default picks the variant alternative and must agree with the
  // Type beside it, hence std::int64_t{5} for an Int. Trailing fields may be left out:
  // "ads.appKey" stops at true, so it is secret, and its min and max both stay 0, which means no
  // range. An entry with a range must therefore spell out the secret flag first, as
  // "http.maxRedirects" does with false, 0, 20: 0 and 20 are accepted, 21 is refused.
  static const std::vector<ConfigEntry> table = {
      {"http.allowLoopbackHttp", T::Bool, false,
       "Allow plain http to 127.0.0.1, ::1 and localhost (local test servers); every other "
       "address needs https"},
      {"http.connectTimeoutSeconds", T::Double, 10.0, "Seconds a request may take to connect",
       false, 0.001, 300},
      {"http.timeoutSeconds", T::Double, 30.0,
       "Seconds a request may take in all, redirects included", false, 0.001, 600},
      {"http.maxAnswerBytes", T::Int, std::int64_t{1 << 20},
       "Largest answer accepted; a longer one is cut off and reported as an error", false, 1,
       256.0 * 1024 * 1024},
      {"http.maxRedirects", T::Int, std::int64_t{5}, "Redirects followed before a request fails",
       false, 0, 20},
      {"remoteConfig.url", T::String, std::string(),
       "Address of the remote-configuration document; empty keeps the built-in values"},
      {"remoteConfig.key", T::String, std::string(),
       "Key sent with the remote-configuration request", true},
      {"remoteConfig.failDependencyCheck", T::Bool, false,
       "Make the app-services dependency check fail, as on a device without the services"},
      {"remoteConfig.file", T::String, std::string(),
       "Remote-configuration document read when remoteConfig.url is empty; empty means "
       "remote-config.json beside the default configuration file"},
      {"remoteConfig.failFetch", T::Bool, false,
       "Make every remote-configuration fetch fail, as when the service cannot be reached"},
      {"analytics.enabled", T::Bool, false,
       "Write analytics events to analytics.jsonl in the data folder (off unless opted in)"},
      {"analytics.maxFileBytes", T::Int, std::int64_t{1 << 20},
       "Size past which analytics.jsonl becomes analytics.1.jsonl and a new file begins", false,
       1024, 1024.0 * 1024 * 1024},
      {"translate.host", T::String, std::string(),
       "Scheme and host of the web translation service; empty leaves translation off"},
      {"ads.provider", T::String, std::string("desktop"),
       "Rewarded-video provider: \"desktop\" (a short in-game video, no network) or \"none\" (no "
       "video is ever ready)"},
      {"ads.appKey", T::String, std::string(), "SDK key the advertising network issued for the app",
       true},
      {"ads.adUnitId", T::String, std::string(), "Ad-unit id of the rewarded video", true},
      {"ads.loadDelaySeconds", T::Double, 2.0, "Seconds the desktop video takes to load", false, 0,
       60},
      {"ads.videoSeconds", T::Double, 5.0, "Seconds the desktop video plays before its reward",
       false, 1, 60},
      {"ads.failLoad", T::Bool, false, "Make every desktop video load fail"},
      {"ads.failDisplay", T::Bool, false, "Make every desktop video fail to display"},
      {"ads.linkUrl", T::String, std::string(),
       "http or https address the desktop video's link opens; empty opens nothing"},
      {"leaderboard.url", T::String, std::string(),
       "Address scores are posted to; empty keeps the leaderboard on this machine"},
      {"leaderboard.key", T::String, std::string(), "Key sent with leaderboard requests", true},
      {"push.url", T::String, std::string(),
       "Address polled for push messages; empty reads push.inbox instead"},
      {"push.key", T::String, std::string(), "Key sent with push-message requests", true},
      {"push.inbox", T::String, std::string(),
       "Folder whose .json files are push messages, each shown once; relative to the data folder; "
       "empty means none"},
      {"push.pollSeconds", T::Double, 60.0, "Seconds of game time between two looks for messages",
       false, 1, 86400},
      {"store.pageUrl", T::String, std::string("https://play.google.com/store/apps/details?id="),
       "The store's web address for app pages, followed by the app id; shared and opened for "
       "rating"},
      {"privacyPolicy.baseUrl", T::String, std::string("https://brisquel.example"),
       "Scheme and host of the privacy-policy document, whose path is /Privacy_Policy.pdf"},
      {"devtools.sequence", T::String, std::string(),
       "Unlock sequence of the developer code prompt, SIDE:COUNT steps such as "
       "\"TopLeft:2,BottomRight:3\"; empty leaves the developer codes off",
       true},
      {"devtools.codes", T::String, std::string(),
       "Developer codes and their actions, \"CODE=action,action;CODE=action\" (adsDebugger, "
       "grantAllDesigns, addCoins, frameTimeOverlay); a later entry with the same code wins",
       true},
      {"devtools.tapTimeoutSeconds", T::Double, 1.5,
       "Seconds allowed between two taps of the unlock sequence before it starts again", false, 0.1,
       10},
  };
  // The span owns nothing. It stays valid after the return because the vector is static and const,
  // so its elements are neither moved nor freed while the program runs; a plain local vector would
  // leave it dangling. The ranges also protect callers further on: HttpClient::Get throws for a
  // time-out of 0 or an answer cap of 0, and the lower bounds of 0.001 seconds and 1 byte keep
  // such values from coming out of the configuration file.
  return table;
}

}  // namespace engine
