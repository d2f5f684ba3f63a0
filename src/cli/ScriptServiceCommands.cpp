/*
 * Adds the script commands that play the part of the outside services: configuration values and
 * failures, advert callbacks, push messages and sign-in answers. The configuration, failure and
 * sign-in commands only set what a service will answer and run no frames themselves. The advert
 * and push commands act on the started app and then run one frame, because their effect reaches
 * the game through the main thread; the next script line can therefore rely on it.
 */
#include <map>
#include <string>

#include "app/GameManager.h"
#include "cli/ScriptRunner.h"
#include "engine/MainThread.h"
#include "services/AdsProvider.h"
#include "services/HeadlessAds.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/LocalLeaderboard.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

bool OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError("expected on or off, got " + word);
}

// Takes off one surrounding pair of quotes and leaves any escapes inside untouched. The length
// test keeps a lone quote character from counting as both ends of a pair.
std::string Unquoted(const std::string& word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return word.substr(1, word.size() - 2);
  }
  return word;
}

// push TITLE BODY [KEY=VALUE ...] [opened]
PushMessage MessageFrom(const std::vector<std::string>& words) {
  PushMessage m;
  m.title = Unquoted(words[0]);
  m.body = Unquoted(words[1]);
  for (std::size_t i = 2; i < words.size(); ++i) {
    // The word is a flag only in last place. Anywhere earlier, as in push A B opened k=v, it is
    // read as a pair and refused for having no equals sign.
    if (words[i] == "opened" && i + 1 == words.size()) {
      m.opened = true;
      continue;
    }
    std::string pair = Unquoted(words[i]);
    auto equals = pair.find('=');
    if (equals == std::string::npos) {
      throw ScriptError("push takes KEY=VALUE pairs and a last word opened, not " + words[i]);
    }
    // The split is at the first equals sign, so link=a=b gives the key link and the value a=b. An
    // empty key or value is accepted, and a repeated key is added again rather than replaced.
    m.data.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
  }
  return m;
}

}  // namespace

// Throws instead of handing back null, so the commands can use the result directly.
HeadlessRemoteConfig& ScriptRunner::RemoteServer() {
  HeadlessRemoteConfig* server = app.Services().HeadlessRemote();
  if (!server) throw ScriptError("the remote-configuration server of scripts is not in use");
  return *server;
}

void ScriptRunner::AwaitServicesStartUp() {
  // Remote configuration writes its values a few frames into a start; a value set by hand
  // before then would be overwritten.
  auto* remote = GameManager::instance ? GameManager::instance->remoteServicesManager : nullptr;
  // Without a game or its services manager there is nothing to wait for, and the caller goes on.
  if (!remote) return;
  App& running = Started();
  // A paused app is not stepped, so on this path the start-up may still be unfinished when the
  // method returns.
  if (running.Paused()) return;
  // Steps one frame at a time and stops as soon as the start-up is done: no frame runs if it
  // already was, and at most 600 do.
  for (int frame = 0; frame < kServicesStartUpFrames && !remote->StartUpDone(); ++frame) {
    running.RunFrames(1);
  }
  // The loop also ends when its frames run out, so the state is asked again to tell the two
  // endings apart.
  if (!remote->StartUpDone()) {
    throw ScriptError("the remote services did not finish starting");
  }
}

void ScriptRunner::RegisterServiceCommands() {
  commands["remote"] = {[this](auto& a, const std::string& rest) {
                          // The value comes from the raw line after the key, not from the split
                          // words, so a value of several words stays whole with its spacing.
                          RemoteServer().SetServedValue(a[0], FreeText(rest, 1));
                        },
                        2, kAnyWords, "remote KEY VALUE"};
  commands["remote-fail"] = {[this](auto& a, auto&) { RemoteServer().SetFetchFails(OnOff(a[0])); },
                             1, 1, "remote-fail on|off"};
  commands["ads"] = {[this](auto& a, auto&) {
                       static const std::map<std::string, AdsProvider::Callback> kCallbacks = {
                           {"loaded", AdsProvider::Callback::Loaded},
                           {"load-failed", AdsProvider::Callback::FailedToLoad},
                           {"rewarded", AdsProvider::Callback::Rewarded},
                           {"closed", AdsProvider::Callback::Closed},
                           {"clicked", AdsProvider::Callback::Clicked},
                           {"display-failed", AdsProvider::Callback::FailedToDisplay}};
                       auto it = kCallbacks.find(a[0]);
                       // The word and the presence of the video service are both checked before
                       // the app is asked for, so a bad line fires nothing and runs no frame.
                       if (it == kCallbacks.end()) {
                         throw ScriptError(
                             "ads takes loaded, load-failed, rewarded, closed, clicked or "
                             "display-failed, not " +
                             a[0]);
                       }
                       HeadlessAds* videos = app.Services().HeadlessVideos();
                       if (!videos)
                         throw ScriptError("the rewarded videos of scripts are not in use");
                       App& running = Started();
                       videos->Fire(it->second);
                       // The callback reaches the game on the main thread, in the next frame.
                       running.RunFrames(1);
                     },
                     1, 1, "ads loaded|load-failed|rewarded|closed|clicked|display-failed"};
  commands["push"] = {[this](auto& a, auto&) {
                        // Parsed before any waiting, so a malformed line fails without moving the
                        // game forward.
                        PushMessage pushMessage = MessageFrom(a);
                        // The messaging service subscribes once the services are up.
                        AwaitServicesStartUp();
                        App& running = Started();
                        // The task holds its own copy of the message and looks the game up when it
                        // runs, not when it is posted. If the game or its services manager is gone
                        // by then, the message is dropped without an error.
                        engine::MainThread::Post([pushMessage] {
                          GameManager* game = GameManager::instance;
                          if (game && game->remoteServicesManager) {
                            game->remoteServicesManager->DeliverMessage(pushMessage);
                          }
                        });
                        // The message reaches the game on the main thread, in the next frame.
                        running.RunFrames(1);
                      },
                      2, kAnyWords, "push TITLE BODY [KEY=VALUE ...] [opened]"};
  commands["signin"] = {[this](auto& a, auto&) {
                          if (a[0] != "ok" && a[0] != "fail") {
                            throw ScriptError("signin takes ok or fail, not " + a[0]);
                          }
                          app.Services().Leaderboard().QueueSignInAnswer(a[0] == "ok");
                        },
                        1, 1, "signin ok|fail"};
  commands["services-fail"] = {
      [this](auto& a, auto&) { RemoteServer().SetDependencyCheckFails(OnOff(a[0])); }, 1, 1,
      "services-fail on|off"};
}

}  // namespace brisquel
