#pragma once

#include <string>
#include <vector>

namespace brisquel {

/// The current interface language and the columns of its rules row.
class Localization {
 public:
  static inline int selectedLanguage = 0;
  static inline std::vector<std::string> rulesTextParts;
  static void ResetStatics() {
    selectedLanguage = 0;
    rulesTextParts.clear();
  }
};

}  // namespace brisquel
