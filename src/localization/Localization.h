#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace brisquel {

/// The interface language: loads the stored language when it starts and applies it. Lives on the
/// main interface.
class Localization : public engine::Component {
 public:
  static inline int selectedLanguage = 0;
  static inline std::vector<std::string> rulesTextParts;

  void Start() override;
  /// Applies a language to the interface texts.
  void UpdateUI(int selectedLang);

  static void ResetStatics() {
    selectedLanguage = 0;
    rulesTextParts.clear();
  }
};

}  // namespace brisquel
