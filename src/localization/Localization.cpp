#include "localization/Localization.h"

#include "engine/Prefs.h"

namespace brisquel {

// Start, not activation: on a first launch the central object derives the language from the
// device in its creation step, which must come first.
void Localization::Start() {
  selectedLanguage = engine::Prefs::GetInt("SelectedLanguage");
  UpdateUI(selectedLanguage);
}

void Localization::UpdateUI(int selectedLang) {
  selectedLanguage = selectedLang;
}

}  // namespace brisquel
