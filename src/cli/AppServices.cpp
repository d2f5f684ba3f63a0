/*
 * Creates the outside services once and lends them to each scene that is launched. The constructor
 * picks either the headless or the desktop set, and HandOver passes plain pointers to the scene's
 * components while ownership stays here. This object must therefore outlive the scenes it has
 * served. App calls HandOver after building the scene and before EndLoad.
 */
#include "cli/AppServices.h"

#include "engine/GameObject.h"
#include "engine/http/CurlHttpClient.h"
#include "scene/CodePromptPanel.h"
#include "services/AdsManager.h"
#include "services/AdsProvider.h"
#include "services/Clipboard.h"
#include "services/DesktopRemoteConfig.h"
#include "services/FileAnalyticsSink.h"
#include "services/GameServicesManager.h"
#include "services/HeadlessAds.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/LocalLeaderboard.h"
#include "services/PushPoller.h"
#include "services/RemoteServicesManager.h"
#include "services/ShareAndRate.h"

namespace brisquel {

AppServices::AppServices(Kind kind, const std::optional<std::filesystem::path>& configFile,
                         const std::filesystem::path& dataDir)
    : config(engine::Config::Load(configFile)),
      clipboard(std::make_unique<MemoryClipboard>()),
      storePage(ShareAndRate::StorePageFrom(config)) {
  analytics =
      std::make_unique<FileAnalyticsSink>(FileAnalyticsSink::Settings::FromConfig(config, dataDir));
  if (kind == Kind::Headless) {
    headlessRemote = std::make_unique<HeadlessRemoteConfig>();
    headlessAds = std::make_unique<HeadlessAds>();
    // Scripts sign in on this machine only.
    leaderboard = std::make_unique<LocalLeaderboard>(LocalLeaderboard::Settings{}, nullptr);
    // The HTTP client and the desktop providers stay null in a headless run, and HandOver tells
    // the two kinds apart by that.
    return;
  }
  desktopAds = MakeAdsProvider(config);
  // Made before the remote configuration, the push poller and the leaderboard, which are given
  // this client.
  http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
  desktopRemote = std::make_unique<DesktopRemoteConfig>(
      DesktopRemoteConfig::Settings::FromConfig(config, dataDir), *http);
  desktopPush =
      std::make_unique<PushPoller>(PushPoller::Settings::FromConfig(config, dataDir), http.get());
  leaderboard = std::make_unique<LocalLeaderboard>(LocalLeaderboard::Settings::FromConfig(config),
                                                   http.get());
}

// The resets fix the order by hand, so it does not hang on how the members are declared; in a
// headless run those on null pointers do nothing.
AppServices::~AppServices() {
  // These answer through the HTTP client, so they go first.
  desktopRemote.reset();
  desktopPush.reset();
  leaderboard.reset();
  http.reset();
}

// A null replacement is ignored, so there is always a clipboard. Call this before HandOver:
// replacing destroys the old clipboard, whose address ShareAndRate may have been given.
void AppServices::UseClipboard(std::unique_ptr<Clipboard> replacement) {
  if (replacement) clipboard = std::move(replacement);
}

void AppServices::HandOver(engine::Scene& scene) {
  ApplyDeveloperConfig(scene, config);
  engine::GameObject* root = scene.Find("GameManager");
  auto* remote = root ? root->GetComponent<RemoteServicesManager>() : nullptr;
  // Without the "GameManager" object or its component the hand-over ends here, and the
  // leaderboard, sharing and ads are not connected either.
  if (!remote) return;
  RemoteConfigProvider* provider = headlessRemote ? headlessRemote.get() : desktopRemote.get();
  RemoteServicesManager::Services given{provider, analytics.get(),
                                        RemoteServicesManager::PrivacyPolicyAddress(config),
                                        desktopPush.get()};
  remote->Use(given);
  // The leaderboard outlives a relaunch, so a sign-in from the previous scene is ended before the
  // new one gets it.
  leaderboard->SignOut();
  if (auto* games = scene.FindObjectOfType<GameServicesManager>(true))
    games->Use(leaderboard.get());
  if (auto* share = scene.FindObjectOfType<ShareAndRate>(true)) {
    share->clipboard = clipboard.get();
    share->body = storePage;
  }
  if (auto* ads = scene.FindObjectOfType<AdsManager>(true)) {
    // Only one of the two was created, the same choice as for the remote configuration above.
    AdsProvider* videos = headlessAds ? headlessAds.get() : desktopAds.get();
    ads->Use(AdsManager::Services::FromConfig(config, videos));
  }
}

}  // namespace brisquel
