#include <string>

#include "app/GameManager.h"
#include "cli/ScriptRunner.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

bool OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError("expected on or off, got " + word);
}

}  // namespace

HeadlessRemoteConfig& ScriptRunner::RemoteServer() {
  HeadlessRemoteConfig* server = app.Services().HeadlessRemote();
  if (!server) throw ScriptError("the remote-configuration server of scripts is not in use");
  return *server;
}

void ScriptRunner::AwaitServicesStartUp() {
  // Remote configuration writes its values a few frames into a start; a value set by hand
  // before then would be overwritten.
  auto* remote = GameManager::instance ? GameManager::instance->remoteServicesManager : nullptr;
  if (!remote) return;
  App& running = Started();
  if (running.Paused()) return;
  for (int frame = 0; frame < kServicesStartUpFrames && !remote->StartUpDone(); ++frame) {
    running.RunFrames(1);
  }
  if (!remote->StartUpDone()) {
    throw ScriptError("the remote services did not finish starting");
  }
}

void ScriptRunner::RegisterServiceCommands() {
  commands["remote"] = {[this](auto& a, const std::string& rest) {
                          RemoteServer().SetServedValue(a[0], FreeText(rest, 1));
                        },
                        2, kAnyWords, "remote KEY VALUE"};
  commands["remote-fail"] = {[this](auto& a, auto&) { RemoteServer().SetFetchFails(OnOff(a[0])); },
                             1, 1, "remote-fail on|off"};
  commands["services-fail"] = {
      [this](auto& a, auto&) { RemoteServer().SetDependencyCheckFails(OnOff(a[0])); }, 1, 1,
      "services-fail on|off"};
}

}  // namespace brisquel
