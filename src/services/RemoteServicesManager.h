#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/AnalyticsRecord.h"
#include "services/PushMessage.h"

namespace engine {
class Config;
class GameObject;
class Text;
}  // namespace engine

namespace brisquel {

class AnalyticsSink;
class CentralObject;
class PushSource;
class RemoteConfigProvider;

/// The app-services side of the game: the dependency check, remote configuration that tunes the
/// CPU opponent and the shop at each start, and the one entry point of analytics events. Lives
/// on the central application object; the platform's providers are handed to it before it
/// starts, and without them it runs as on a device whose services are missing.
class RemoteServicesManager : public engine::Component {
 public:
  static constexpr const char* kDefaultPrivacyPolicyURL =
      "https://brisquel.example/Privacy_Policy.pdf";
  static constexpr const char* PRIVACY_POLICY_URL_KEY = "privacy_policy_url";
  static constexpr const char* SHOW_PRIVACY_POLICY_BUTTON_KEY = "show_privacy_policy_button";
  static constexpr const char* kFetchError = "Error in fetching Remote Config";
  /// 86,400 ticks of 100 ns: older than any cached value, so every start asks the server.
  static constexpr std::chrono::nanoseconds kCacheExpiration{86400 * 100};
  /// Events logged before the dependency check answers wait for it, up to this many.
  static constexpr std::size_t kMaxWaitingEvents = 256;

  static inline std::string PrivacyPolicyURL = kDefaultPrivacyPolicyURL;
  static inline bool ShowPrivacyPolicyButton = false;

  /// The platform, owned by the caller and outliving this component.
  struct Services {
    RemoteConfigProvider* remoteConfig = nullptr;
    AnalyticsSink* analytics = nullptr;
    /// The built-in privacy-policy address, also the default of its remote key.
    std::string privacyPolicyURL = kDefaultPrivacyPolicyURL;
    /// Where push messages come from besides the ones handed to DeliverMessage.
    PushSource* push = nullptr;
  };

  enum class State {
    NotStarted,
    /// Waiting for the dependency check.
    Checking,
    /// No services in this run.
    Unavailable,
    /// Waiting for the fetch.
    Fetching,
    /// The remote values of this start are applied.
    Ready,
  };

  /// The built-in privacy-policy address: privacyPolicy.baseUrl and the document's path.
  static std::string PrivacyPolicyAddress(const engine::Config& config);

  /// Call before the component starts; sets PrivacyPolicyURL to the built-in address.
  void Use(Services services);

  void Start() override;
  void OnDestroy() override;
  void InitializeServices();
  void SetDefaults();
  void FetchData();
  void SetAIControl();

  State GetState() const { return state; }
  /// The start-up has gone as far as it will: the remote values are applied, or there are no
  /// services this run.
  bool StartUpDone() const { return state == State::Ready || state == State::Unavailable; }

  /// Logs an analytics event with no parameters.
  static void LogEvent(const std::string& name);
  /// The event "progress" with the parameter "level".
  static void LogCurrentLevel(int level);
  /// The standard post-score event.
  static void LogScore(int score);
  /// The standard level-up event.
  static void LogLevelUp(int level);

  /// The events of this process state still held (the latest AnalyticsRecord::kCapacity),
  /// oldest first: every LogEvent, whether or not the platform was up to receive it.
  static std::vector<std::string> LoggedEvents() { return record.Since(0); }
  /// Every event logged since the process state was reset, held or not.
  static std::uint64_t LoggedEventCount() { return record.Count(); }
  /// The held events after the first `count` (a value of LoggedEventCount), oldest first.
  static std::vector<std::string> LoggedEventsSince(std::uint64_t count) {
    return record.Since(count);
  }
  static void ResetStatics();

  /// The messaging service hands a message over; it reaches OnMessageReceived only once the
  /// services are up and the handler is subscribed.
  void DeliverMessage(const PushMessage& pushMessage);
  bool MessagingSubscribed() const { return messagingSubscribed; }
  void OnMessageReceived(const PushMessage& pushMessage);
  /// The messaging service's registration token; the game has no use for it.
  void OnTokenReceived(const std::string& token);
  void ShowNotification();
  void CloseNotification();
  /// Opens the message's link, only when it is a web address.
  void CallForAction();
  /// The main menu brings up a message that is waiting.
  void Update() override;
  bool NotificationShown() const;
  std::string TitleText() const;
  std::string MessageText() const;
  bool NeedsFrames() const override;

  bool dependencyStatus = false;
  CentralObject* gManager = nullptr;

  engine::Text* title = nullptr;
  engine::Text* message = nullptr;
  engine::GameObject* panelNotification = nullptr;
  /// The screen on which a waiting message is shown.
  engine::GameObject* panelMain = nullptr;
  std::string httpLink;
  bool NOTIFICATION_READY = false;

 private:
  struct Event {
    std::string name;
    std::string parameter;
    std::optional<int> value;
  };
  static void Log(Event event);
  static RemoteServicesManager* Current();
  void Send(Event event);
  void SendToSink(const Event& event);
  engine::Step PollMessages();

  static inline AnalyticsRecord record;

  Services services;
  State state = State::NotStarted;
  bool servicesUp = false;
  bool messagingSubscribed = false;
  std::deque<Event> waiting;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace brisquel
