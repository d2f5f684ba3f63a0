#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace brisquel {

/// The remote-configuration side of the hosted app-services platform, with the platform's
/// dependency check. Values are text; a key the server does not define reads as its registered
/// default. A successful fetch is kept aside; activation, requested after the fetch and carried
/// out through the main-thread queue, makes it the active set, so a start that reads right after
/// requesting activation sees what earlier runs fetched. An activation the queue dropped (the app
/// was relaunched first) is carried out when the next dependency check begins. Owned by whoever
/// starts the services, outliving each scene; used on the main thread only.
class RemoteConfigProvider {
 public:
  using Values = std::map<std::string, std::string>;
  /// Runs on the main thread with whether the step succeeded.
  using Done = std::function<void(bool)>;

  virtual ~RemoteConfigProvider();
  RemoteConfigProvider(const RemoteConfigProvider&) = delete;
  RemoteConfigProvider& operator=(const RemoteConfigProvider&) = delete;

  /// Starts the dependency check; `done(available)` runs later through the main-thread queue.
  void CheckDependencies(Done done);
  /// Registers the defaults, replacing earlier ones.
  void SetDefaults(Values values) { defaults = std::move(values); }
  /// Starts a fetch; `done(ok)` runs later on the main thread. Cached values older than
  /// `cacheExpiration` are not used.
  void Fetch(std::chrono::nanoseconds cacheExpiration, Done done);
  /// Requests that the last successful fetch become active; returns before it does.
  void Activate();

  /// The active value, else the registered default, else "".
  std::string GetString(const std::string& key) const;
  /// GetString read as a boolean: "1", "true", "t", "yes", "y" and "on" (any case) are true.
  bool GetBool(const std::string& key) const;
  const Values& ActiveValues() const { return active; }

 protected:
  RemoteConfigProvider();

  virtual void StartDependencyCheck(Done done) = 0;
  virtual void StartFetch(std::chrono::nanoseconds cacheExpiration, Done done) = 0;

  /// Keeps an accepted answer for the next activation.
  void Fetched(Values values) { fetched = std::move(values); }
  /// Makes values active at once (those kept from an earlier run).
  void SetActive(Values values) { active = std::move(values); }
  /// Runs `fn` through the main-thread queue, unless this provider is gone by then.
  void PostToMainThread(std::function<void()> fn) const;
  /// Expires with this provider, for callbacks that other objects run.
  std::weak_ptr<int> Lifetime() const { return alive; }

 private:
  void CompleteActivation();

  std::shared_ptr<int> alive;
  Values defaults;
  Values active;
  std::optional<Values> fetched;
  bool activationPending = false;
};

}  // namespace brisquel
