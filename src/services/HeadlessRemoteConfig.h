#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "services/RemoteConfigProvider.h"

namespace brisquel {

/// The app-services platform of tests and scripts: a server whose values are set by hand, a
/// fetch and a dependency check that can be made to fail, and a record of what was asked. Its
/// answers arrive through the main-thread queue, as the real platform's do. Lives as long as the
/// run harness, so that what one start fetched is active at the next.
class HeadlessRemoteConfig final : public RemoteConfigProvider {
 public:
  /// What the server answers for `key` from the next fetch on.
  void SetServedValue(const std::string& key, const std::string& text) { served[key] = text; }
  /// The server no longer defines `key`.
  void RemoveServedValue(const std::string& key) { served.erase(key); }
  void SetFetchFails(bool fails) { fetchFails = fails; }
  void SetDependencyCheckFails(bool fails) { dependencyCheckFails = fails; }

  int DependencyChecks() const { return dependencyChecks; }
  int Fetches() const { return fetches; }
  /// The cache expiration the last fetch asked for.
  std::optional<std::chrono::nanoseconds> LastCacheExpiration() const { return lastExpiration; }

 private:
  void StartDependencyCheck(Done done) override;
  void StartFetch(std::chrono::nanoseconds cacheExpiration, Done done) override;

  Values served;
  bool fetchFails = false;
  bool dependencyCheckFails = false;
  int dependencyChecks = 0;
  int fetches = 0;
  std::optional<std::chrono::nanoseconds> lastExpiration;
};

}  // namespace brisquel
