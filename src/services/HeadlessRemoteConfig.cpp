#include "services/HeadlessRemoteConfig.h"

namespace brisquel {

void HeadlessRemoteConfig::StartDependencyCheck(Done done) {
  ++dependencyChecks;
  PostToMainThread([done = std::move(done), ok = !dependencyCheckFails] { done(ok); });
}

void HeadlessRemoteConfig::StartFetch(std::chrono::nanoseconds cacheExpiration, Done done) {
  ++fetches;
  lastExpiration = cacheExpiration;
  // The server answers with what it holds now; later changes reach the next fetch.
  PostToMainThread([this, done = std::move(done), fails = fetchFails, answer = served]() mutable {
    if (!fails) Fetched(std::move(answer));
    done(!fails);
  });
}

}  // namespace brisquel
