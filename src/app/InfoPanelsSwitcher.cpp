/*
 * Maps the selected language to one of five text objects, shows that one alone and fits the scroll
 * area to its height.
 */
#include "app/InfoPanelsSwitcher.h"

#include "engine/ui/RectTransform.h"
#include "localization/Localization.h"

namespace brisquel {

int InfoPanelsSwitcher::ContentFor(int languageIndex) {
  switch (languageIndex) {
    case 6:
      return 1;
    case 10:
      return 2;
    case 16:
      return 3;
    case 32:
      return 4;
    default:
      return 0;
  }
}

void InfoPanelsSwitcher::OnEnable() {
  // All are hidden first, since the language may have changed since the panel last opened.
  for (engine::GameObject* o : content) {
    if (o) o->SetActive(false);
  }
  engine::GameObject* shown =
      content[static_cast<std::size_t>(ContentFor(Localization::selectedLanguage))];
  if (!shown) return;
  shown->SetActive(true);
  if (scrollContent) {
    scrollContent->sizeDelta.y = engine::RectTransform::Of(*shown).sizeDelta.y;
  }
}

}  // namespace brisquel
