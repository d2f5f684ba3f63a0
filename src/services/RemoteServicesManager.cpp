#include "services/RemoteServicesManager.h"

namespace brisquel {

void RemoteServicesManager::LogEvent(const std::string& name) {
  loggedEvents.push_back(name);
}

void RemoteServicesManager::ResetStatics() {
  PrivacyPolicyURL = "https://brisquel.example/Privacy_Policy.pdf";
  ShowPrivacyPolicyButton = false;
  loggedEvents.clear();
}

}  // namespace brisquel
