#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace brisquel {

/// The app-services side of the game: analytics events, remote configuration and push messages.
/// Lives on the central application object.
class RemoteServicesManager : public engine::Component {
 public:
  static inline std::string PrivacyPolicyURL = "https://brisquel.example/Privacy_Policy.pdf";
  static inline bool ShowPrivacyPolicyButton = false;

  /// Logs an analytics event with no parameters.
  static void LogEvent(const std::string& name);
  /// Every event logged in this process, in order (the headless analytics record).
  static const std::vector<std::string>& LoggedEvents() { return loggedEvents; }
  static void ResetStatics();

 private:
  static inline std::vector<std::string> loggedEvents;
};

}  // namespace brisquel
