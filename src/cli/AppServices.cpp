#include "cli/AppServices.h"

#include "engine/GameObject.h"
#include "engine/http/CurlHttpClient.h"
#include "scene/CodePromptPanel.h"
#include "services/AdsManager.h"
#include "services/AdsProvider.h"
#include "services/DesktopRemoteConfig.h"
#include "services/FileAnalyticsSink.h"
#include "services/HeadlessAds.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

AppServices::AppServices(Kind kind, const std::optional<std::filesystem::path>& configFile,
                         const std::filesystem::path& dataDir)
    : config(engine::Config::Load(configFile)) {
  analytics =
      std::make_unique<FileAnalyticsSink>(FileAnalyticsSink::Settings::FromConfig(config, dataDir));
  if (kind == Kind::Headless) {
    headlessRemote = std::make_unique<HeadlessRemoteConfig>();
    headlessAds = std::make_unique<HeadlessAds>();
    return;
  }
  desktopAds = MakeAdsProvider(config);
  http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
  desktopRemote = std::make_unique<DesktopRemoteConfig>(
      DesktopRemoteConfig::Settings::FromConfig(config, dataDir), *http);
}

AppServices::~AppServices() {
  // The remote source answers through the HTTP client, so it goes first.
  desktopRemote.reset();
  http.reset();
}

void AppServices::HandOver(engine::Scene& scene) {
  ApplyDeveloperConfig(scene, config);
  engine::GameObject* root = scene.Find("GameManager");
  auto* remote = root ? root->GetComponent<RemoteServicesManager>() : nullptr;
  if (!remote) return;
  RemoteConfigProvider* provider = headlessRemote ? headlessRemote.get() : desktopRemote.get();
  remote->Use({provider, analytics.get(), RemoteServicesManager::PrivacyPolicyAddress(config)});
  if (auto* ads = scene.FindObjectOfType<AdsManager>(true)) {
    AdsProvider* videos = headlessAds ? headlessAds.get() : desktopAds.get();
    ads->Use(AdsManager::Services::FromConfig(config, videos));
  }
}

}  // namespace brisquel
