#pragma once

#include <string>

namespace brisquel {

/// The analytics side of the hosted app-services platform: where the game's events go once the
/// services are up. Owned by whoever starts the services; used on the main thread only.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  /// Collection stays off until the services switch it on.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  /// An event with one integer parameter.
  virtual void LogEvent(const std::string& name, const std::string& parameter, int value) = 0;
};

}  // namespace brisquel
