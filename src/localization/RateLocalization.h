#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace brisquel {

/// Fills the title and the message of the rate prompt in the current language each time the
/// prompt is shown. Its two tables are read once per process and kept. Lives on the rate prompt
/// panel.
class RateLocalization : public engine::Component {
 public:
  static constexpr const char* kMessagePath = "Localization/Language/rate";
  static constexpr const char* kTitlePath = "Localization/Language/rateus";

  /// The rows of the message and title tables, once loaded.
  static inline std::optional<std::vector<std::string>> data;
  static inline std::optional<std::vector<std::string>> data1;

  engine::Text* title = nullptr;
  engine::Text* message = nullptr;

  void OnEnable() override;

  static void ResetStatics() {
    data.reset();
    data1.reset();
  }
};

}  // namespace brisquel
