/*
 * Keeps fetched values apart from the active ones until an activation moves them over, and answers
 * reads from the active set first, then the defaults. Activate only marks the request and queues
 * CompleteActivation, so reads made straight after it still see the old values. The pending flag
 * is set only while fetched holds a set, which is why CompleteActivation can move it out without
 * checking.
 */
#include "services/RemoteConfigProvider.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/MainThread.h"

namespace brisquel {

RemoteConfigProvider::RemoteConfigProvider() : alive(std::make_shared<int>(0)) {}

RemoteConfigProvider::~RemoteConfigProvider() = default;

void RemoteConfigProvider::CheckDependencies(Done done) {
  CompleteActivation();
  StartDependencyCheck(std::move(done));
}

void RemoteConfigProvider::Fetch(std::chrono::nanoseconds cacheExpiration, Done done) {
  StartFetch(cacheExpiration, std::move(done));
}

void RemoteConfigProvider::Activate() {
  if (!fetched) return;
  activationPending = true;
  PostToMainThread([this] { CompleteActivation(); });
}

void RemoteConfigProvider::CompleteActivation() {
  if (!activationPending) return;
  // Two Activate calls in a row post twice; with the flag cleared here, the second run returns
  // early instead of reading an empty optional.
  activationPending = false;
  active = std::move(*fetched);
  fetched.reset();
}

std::string RemoteConfigProvider::GetString(const std::string& key) const {
  if (auto it = active.find(key); it != active.end()) return it->second;
  if (auto it = defaults.find(key); it != defaults.end()) return it->second;
  return "";
}

bool RemoteConfigProvider::GetBool(const std::string& key) const {
  std::string text = GetString(key);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
  return std::find(kTrue.begin(), kTrue.end(), text) != kTrue.end();
}

void RemoteConfigProvider::PostToMainThread(std::function<void()> fn) const {
  engine::MainThread::Post([weak = std::weak_ptr<int>(alive), fn = std::move(fn)] {
    if (!weak.expired()) fn();
  });
}

}  // namespace brisquel
