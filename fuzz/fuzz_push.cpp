// Push messages: any title, body and data pairs (text, as the messaging service decodes it from
// its JSON) delivered to the running game. The main menu
// shows the message, the snapshot reads it, and its link button opens only web addresses.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/GameManager.h"
#include "cli/App.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "scene/Snapshot.h"
#include "services/PushMessage.h"
#include "services/RemoteServicesManager.h"

namespace {

bool IsWeb(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}

brisquel::RemoteServicesManager& Services() {
  auto* game = brisquel::GameManager::instance;
  if (!game || !game->remoteServicesManager) fuzzsupport::Fail("the game has no services");
  return *game->remoteServicesManager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::ScratchDir scratch("push");
  // One launch serves many messages; a fresh one now and then keeps the state from piling up.
  static std::unique_ptr<brisquel::App> app;
  static int served = 0;
  if (!app || ++served % 256 == 0) {
    app.reset();
    brisquel::App::Options options{scratch.Fresh(), 1, "en_US"};
    app = std::make_unique<brisquel::App>(options);
    app->Launch();
    for (int frame = 0; frame < 600 && !Services().StartUpDone(); ++frame) app->RunFrames(1);
    if (!Services().MessagingSubscribed()) fuzzsupport::Fail("messaging never subscribed");
  }
  engine::Random::ClearForced();

  FuzzedDataProvider in(data, size);
  brisquel::PushMessage message;
  if (in.ConsumeBool()) message.title = fuzzsupport::AsUtf8(in.ConsumeRandomLengthString(512));
  if (in.ConsumeBool()) message.body = fuzzsupport::AsUtf8(in.ConsumeRandomLengthString(2048));
  message.opened = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  const int pairs = in.ConsumeIntegralInRange<int>(0, 8);
  for (int i = 0; i < pairs; ++i) {
    std::string key =
        in.ConsumeBool() ? "HTTP_LINK" : fuzzsupport::AsUtf8(in.ConsumeRandomLengthString(32));
    message.data.emplace_back(key, fuzzsupport::AsUtf8(in.ConsumeRandomLengthString(256)));
  }

  engine::MainThread::Post([message] { Services().DeliverMessage(message); });
  app->RunFrames(2);
  // The snapshot is what `state` prints; it must always be printable.
  (void)brisquel::Snapshot(app->GetScene())
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  engine::Application::openedUrls.clear();
  Services().CallForAction();
  for (const std::string& url : engine::Application::openedUrls) {
    if (!IsWeb(url)) fuzzsupport::Fail("opened an address that is not a web address: " + url);
  }
  Services().CloseNotification();
  app->RunFrames(1);
  if (Services().NotificationShown()) fuzzsupport::Fail("the closed message is still shown");
  return 0;
}
