#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brisquel {

/// A push message as the messaging service hands it over.
struct PushMessage {
  /// The notification's texts; empty when the service could not read them.
  std::optional<std::string> title;
  std::optional<std::string> body;
  /// The player opened the app by tapping this notification in the system tray.
  bool opened = false;
  /// The message's data, in the order it came.
  std::vector<std::pair<std::string, std::string>> data;
};

}  // namespace brisquel
