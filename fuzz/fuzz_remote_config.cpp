// Remote-configuration answers: any body of a 200 answer reaches the game as the desktop source
// receives it. A refused answer changes nothing; an accepted one is kept in the data folder, is
// the same document at the next start, and sets the CPU strength values within their bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/http/HttpClient.h"
#include "rules/Player.h"
#include "services/DesktopRemoteConfig.h"
#include "services/RemoteServicesManager.h"

namespace {

// A server that answers every request with the input.
class AnsweringClient final : public engine::HttpClient {
 public:
  AnsweringClient() : engine::HttpClient(engine::HttpClientSettings{}) {}
  ~AnsweringClient() override { StopDelivering(); }
  std::string body;

 private:
  void Send(const std::string& url, const engine::HttpOptions&, Callback callback) override {
    engine::HttpResult result;
    result.status = 200;
    result.body = body;
    Deliver(url, std::move(result), std::move(callback));
  }
};

brisquel::DesktopRemoteConfig::Settings SettingsIn(const std::filesystem::path& dir) {
  brisquel::DesktopRemoteConfig::Settings s;
  s.url = "https://config.example/remote-config.json";
  s.storeFile = dir / brisquel::DesktopRemoteConfig::kStoreFileName;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::ScratchDir scratch("remote");
  const auto& dir = scratch.Fresh();
  engine::LogCapture log;
  engine::MainThread::Clear();
  AnsweringClient http;
  http.body.assign(reinterpret_cast<const char*>(data), size);

  auto parsed = brisquel::DesktopRemoteConfig::ParseDocument(http.body);
  const bool acceptable = std::holds_alternative<brisquel::RemoteConfigProvider::Values>(parsed);

  brisquel::RemoteConfigProvider::Values fetched;
  {
    brisquel::DesktopRemoteConfig source(SettingsIn(dir), http);
    std::optional<bool> answer;
    source.Fetch(std::chrono::nanoseconds{0}, [&answer](bool ok) { answer = ok; });
    while (engine::MainThread::Drain() > 0) {
    }
    if (!answer) fuzzsupport::Fail("the fetch never answered");
    if (*answer != acceptable) fuzzsupport::Fail("the fetch's answer disagrees with the parser");
    source.Activate();
    while (engine::MainThread::Drain() > 0) {
    }
    fetched = source.ActiveValues();
    if (acceptable && fetched != std::get<brisquel::RemoteConfigProvider::Values>(parsed)) {
      fuzzsupport::Fail("the active values are not the document's");
    }
    if (!acceptable && !fetched.empty()) fuzzsupport::Fail("a refused answer became active");
  }

  // The next start reads what this one kept.
  brisquel::DesktopRemoteConfig next(SettingsIn(dir), http);
  if (acceptable && next.ActiveValues() != fetched) {
    fuzzsupport::Fail("the kept document is not the fetched one");
  }

  // The game's fields from the values in force.
  brisquel::ResetProcessState();
  {
    engine::Scene scene;
    scene.BeginLoad();
    engine::GameObject& central = scene.CreateObject("GameManager");
    central.SetActive(false);
    auto& services = central.AddComponent<brisquel::RemoteServicesManager>();
    services.Use({&next, nullptr, brisquel::RemoteServicesManager::kDefaultPrivacyPolicyURL});
    services.SetDefaults();
    services.SetAIControl();
    using brisquel::Player;
    if (Player::HOME_PLAYER_BOOST > 1 || Player::DICE_ONE_BLOCKED > 1 ||
        brisquel::GameManager::EQU_MODE > 1) {
      fuzzsupport::Fail("a switch above 1");
    }
    if (Player::AI_CONTROL == 1) fuzzsupport::Fail("AI_CONTROL of 1");
  }
  brisquel::ResetProcessState();
  engine::MainThread::Clear();
  return 0;
}
