/*
 * Takes the platform services through one start-up chain: dependency check, push subscription and
 * release of held events, defaults, fetch, then copying the values into the game's static
 * settings. The provider and push callbacks hold a weak copy of alive and do nothing once the
 * component is gone. Analytics calls are static: they enter the shared record first, then reach
 * the current manager, which sends, holds or drops them. Push messages fill the notification and
 * raise NOTIFICATION_READY, and Update shows the panel once the main screen is active. Use has to
 * come before Start, which picks its path from the providers given.
 */
#include "services/RemoteServicesManager.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Step.h"
#include "engine/config/Config.h"
#include "engine/ui/Text.h"
#include "rules/Player.h"
#include "services/AnalyticsSink.h"
#include "services/CentralObject.h"
#include "services/PushSource.h"
#include "services/RemoteConfigProvider.h"

namespace brisquel {

namespace {

constexpr const char* kAIControlKey = "AIControl";
constexpr const char* kHomePlayerBoostKey = "HomePlayerBoost";
constexpr const char* kDice1BlockedKey = "Dice1Blocked";
constexpr const char* kEquipmentModeKey = "EquipmentMode";
constexpr const char* kLinkKey = "HTTP_LINK";

// A link comes from outside the game: only a web address is handed to the opener.
bool IsWebAddress(const std::string& link) {
  auto scheme = link.find("://");
  if (scheme == std::string::npos || scheme + 3 >= link.size()) return false;
  std::string name = link.substr(0, scheme);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "http" || name == "https";
}

// A decimal integer as the platform's own parser reads one: white space around it and a leading
// sign are allowed, anything else (or a value outside int) is not a number.
std::optional<int> ParseDecimal(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  if (text.front() == '+') {
    text.remove_prefix(1);
    // from_chars reads a minus but no plus, so the plus is stripped by hand; without this test
    // "+-7" would then pass as -7.
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12abc" parses as 12 without an error but stops before the end, while a
  // value too large for int is reported through the error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int AIControlFrom(const std::string& text) {
  std::optional<int> n = ParseDecimal(text);
  if (!n) return 3;
  // "1" becomes 2 and other numbers pass unchanged, so "5" stays 5. Text that is no number has
  // already given 3, the same as the registered default.
  return *n == 1 ? 2 : *n;
}

// HomePlayerBoost, Dice1Blocked and EquipmentMode: a switch of at most 1.
int SwitchFrom(const std::string& text) {
  std::optional<int> n = ParseDecimal(text);
  if (!n) return 0;
  // Only the upper side is capped: "7" gives 1, but "-2" stays -2.
  return *n > 1 ? 1 : *n;
}

}  // namespace

std::string RemoteServicesManager::PrivacyPolicyAddress(const engine::Config& config) {
  std::string base = config.GetString("privacyPolicy.baseUrl");
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The slashes stripped above keep the join to exactly one: a base ending in "/docs//" gives
  // "/docs/Privacy_Policy.pdf".
  return base + "/Privacy_Policy.pdf";
}

void RemoteServicesManager::Use(Services given) {
  services = std::move(given);
  PrivacyPolicyURL = services.privacyPolicyURL;
}

void RemoteServicesManager::Start() {
  NOTIFICATION_READY = false;
  // A check that has already passed is not repeated when this component starts again.
  if (dependencyStatus) {
    InitializeServices();
  } else if (!services.remoteConfig) {
    state = State::Unavailable;
    waiting.clear();
  } else {
    state = State::Checking;
    services.remoteConfig->CheckDependencies([this, weak = std::weak_ptr<int>(alive)](bool ok) {
      // The provider can outlive this component, so the token is tested before any member is
      // touched through the captured pointer.
      if (weak.expired()) return;
      dependencyStatus = ok;
      if (ok) {
        InitializeServices();
      } else {
        // No retry and no message: the services stay off until the next start.
        state = State::Unavailable;
        waiting.clear();
      }
    });
  }
  gManager = CentralObject::Instance();
}

void RemoteServicesManager::OnDestroy() {
  // The source outlives the scene; the next start subscribes again.
  if (services.push && messagingSubscribed) services.push->Unsubscribe();
  // From here on DeliverMessage ignores what it is handed, with or without a push source.
  messagingSubscribed = false;
}

// Game time: while the board is frozen nothing would show a message anyway.
engine::Step RemoteServicesManager::PollMessages() {
  while (true) {
    services.push->Poll();
    co_await engine::WaitSeconds{static_cast<float>(services.push->PollSeconds())};
  }
}

void RemoteServicesManager::InitializeServices() {
  if (services.analytics) {
    services.analytics->SetCollectionEnabled(true);
    services.analytics->SetUserProperty("sign_up_method", "Google");
  }
  servicesUp = true;
  // Set even when there is no push source, because DeliverMessage can also be called directly and
  // tests this flag.
  messagingSubscribed = true;
  if (services.push) {
    services.push->Subscribe([this, weak = std::weak_ptr<int>(alive)](const PushMessage& m) {
      if (!weak.expired()) DeliverMessage(m);
    });
    if (services.push->Enabled()) StartStep(PollMessages());
  }
  while (!waiting.empty()) {
    // Held events leave in the order they were logged, after collection was switched on above.
    // Without a sink they are discarded here.
    SendToSink(waiting.front());
    waiting.pop_front();
  }
  SetDefaults();
  FetchData();
}

void RemoteServicesManager::SetDefaults() {
  // A key missing on the server reads as the text given here, while text that is no number falls
  // back in the parsing helpers. The two differ for EquipmentMode: missing gives 1, unreadable
  // gives 0.
  services.remoteConfig->SetDefaults({
      {kAIControlKey, "3"},
      {kHomePlayerBoostKey, "0"},
      {kDice1BlockedKey, "0"},
      {kEquipmentModeKey, "1"},
      {PRIVACY_POLICY_URL_KEY, services.privacyPolicyURL},
      {SHOW_PRIVACY_POLICY_BUTTON_KEY, "false"},
  });
}

void RemoteServicesManager::FetchData() {
  state = State::Fetching;
  services.remoteConfig->Fetch(kCacheExpiration, [this, weak = std::weak_ptr<int>(alive)](bool ok) {
    if (weak.expired()) return;
    // A failed fetch does not stop the start: the values already active, or the defaults, are
    // applied below and the state still becomes Ready.
    if (!ok) engine::Log::Error(kFetchError);
    // Not awaited: this start reads the values that were active before the fetch.
    services.remoteConfig->Activate();
    SetAIControl();
    state = State::Ready;
  });
}

void RemoteServicesManager::SetAIControl() {
  const RemoteConfigProvider& config = *services.remoteConfig;
  Player::AI_CONTROL = AIControlFrom(config.GetString(kAIControlKey));
  Player::HOME_PLAYER_BOOST = SwitchFrom(config.GetString(kHomePlayerBoostKey));
  Player::DICE_ONE_BLOCKED = SwitchFrom(config.GetString(kDice1BlockedKey));
  CentralObject::EQU_MODE = SwitchFrom(config.GetString(kEquipmentModeKey));
  PrivacyPolicyURL = config.GetString(PRIVACY_POLICY_URL_KEY);
  ShowPrivacyPolicyButton = config.GetBool(SHOW_PRIVACY_POLICY_BUTTON_KEY);
}

void RemoteServicesManager::LogEvent(const std::string& name) {
  Log({name, "", std::nullopt});
}

void RemoteServicesManager::LogCurrentLevel(int level) {
  Log({"progress", "level", level});
}

void RemoteServicesManager::LogScore(int score) {
  Log({"post_score", "score", score});
}

void RemoteServicesManager::LogLevelUp(int level) {
  Log({"level_up", "level", level});
}

void RemoteServicesManager::Log(Event event) {
  // The name is recorded before the event is moved away below, and even when no manager exists to
  // send it.
  record.Add(event.name);
  if (RemoteServicesManager* current = Current()) current->Send(std::move(event));
}

RemoteServicesManager* RemoteServicesManager::Current() {
  CentralObject* game = CentralObject::Instance();
  return game ? game->GetRemoteServices() : nullptr;
}

void RemoteServicesManager::Send(Event event) {
  // Before the check has answered, events queue up to the limit and later ones are dropped, so the
  // earliest survive. In the Unavailable state nothing is queued, since nothing would ever empty
  // the queue.
  if (servicesUp) {
    SendToSink(event);
  } else if ((state == State::NotStarted || state == State::Checking) &&
             waiting.size() < kMaxWaitingEvents) {
    // The start-up events (the language applied) come before the check has answered.
    waiting.push_back(std::move(event));
  }
}

void RemoteServicesManager::SendToSink(const Event& event) {
  if (!services.analytics) return;
  if (event.value) {
    services.analytics->LogEvent(event.name, event.parameter, *event.value);
  } else {
    services.analytics->LogEvent(event.name);
  }
}

void RemoteServicesManager::DeliverMessage(const PushMessage& pushMessage) {
  if (messagingSubscribed) OnMessageReceived(pushMessage);
}

void RemoteServicesManager::OnMessageReceived(const PushMessage& pushMessage) {
  // An opened message only withdraws the waiting notice; its texts and link are not taken over.
  if (pushMessage.opened) {
    NOTIFICATION_READY = false;
    return;
  }
  // A message without a title or body leaves the earlier text in place.
  if (title && pushMessage.title) title->text = *pushMessage.title;
  if (message && pushMessage.body) message->text = *pushMessage.body;
  for (const auto& [key, value] : pushMessage.data) {
    if (key.empty()) continue;
    // The last link of a message wins; a message without one keeps the earlier link.
    if (key == kLinkKey) httpLink = value;
  }
  NOTIFICATION_READY = true;
}

void RemoteServicesManager::OnTokenReceived(const std::string& /*token*/) {}

void RemoteServicesManager::ShowNotification() {
  if (gManager) gManager->PauseBackgroundMusic(true);
  if (panelNotification) panelNotification->SetActive(true);
}

void RemoteServicesManager::CloseNotification() {
  // Cleared along with hiding the panel; left set, it would make NeedsFrames true again and the
  // next Update would reopen the notification.
  NOTIFICATION_READY = false;
  if (panelNotification) panelNotification->SetActive(false);
  if (gManager) gManager->PauseBackgroundMusic(false);
}

void RemoteServicesManager::CallForAction() {
  if (httpLink.empty()) return;
  if (!IsWebAddress(httpLink)) {
    engine::Log::Info("Push message link not opened, not a web address: " + httpLink);
    return;
  }
  try {
    engine::Application::OpenURL(httpLink);
  } catch (const std::exception&) {
    // The opener's failure is not the player's concern.
  }
}

bool RemoteServicesManager::NotificationShown() const {
  return panelNotification && panelNotification->activeInHierarchy();
}

std::string RemoteServicesManager::TitleText() const {
  return title ? title->text : "";
}

std::string RemoteServicesManager::MessageText() const {
  return message ? message->text : "";
}

bool RemoteServicesManager::NeedsFrames() const {
  // The flag stays set while the panel is up, so the panel's own switch is what keeps Update from
  // showing it, and pausing the music, on each frame.
  return NOTIFICATION_READY && panelNotification && !panelNotification->activeSelf();
}

void RemoteServicesManager::Update() {
  if (!NeedsFrames()) return;
  if (panelMain && panelMain->activeInHierarchy()) ShowNotification();
}

void RemoteServicesManager::ResetStatics() {
  // The values SetAIControl wrote into Player and CentralObject are not reset here.
  PrivacyPolicyURL = kDefaultPrivacyPolicyURL;
  ShowPrivacyPolicyButton = false;
  record.Clear();
}

}  // namespace brisquel
