#pragma once

#include <functional>

#include "services/PushMessage.h"

namespace brisquel {

/// The messaging service's side of the app services: where push messages come from. Owned by
/// whoever starts the services and outliving each scene; used on the main thread only.
class PushSource {
 public:
  using Handler = std::function<void(const PushMessage&)>;

  virtual ~PushSource() = default;
  /// Messages go to `handler`, on the main thread, from now on; replaces an earlier subscriber.
  virtual void Subscribe(Handler handler) = 0;
  virtual void Unsubscribe() = 0;
  /// Looks for new messages; the manager calls it every PollSeconds() of game time.
  virtual void Poll() = 0;
  virtual double PollSeconds() const = 0;
  /// Whether polling can find anything at all.
  virtual bool Enabled() const = 0;
};

}  // namespace brisquel
