#include "localization/PanelFlagsUnloader.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/FlagsValues.h"

namespace brisquel {

PanelFlagsUnloader::PanelFlagsUnloader(const std::vector<engine::Image*>& given) {
  std::copy_n(given.begin(), std::min<std::size_t>(given.size(), kFlagCount), flags.begin());
}

std::string PanelFlagsUnloader::FlagPath(int slot) {
  // Past the last language the code lookup gives "uk", as the buttons without a language of their
  // own show.
  return kFlagsPath + FlagsValues::SelectedLanguageToCountryCode(slot);
}

void PanelFlagsUnloader::OnEnable() {
  for (int slot = 0; slot < kFlagCount; ++slot) {
    engine::Image* image = flags[static_cast<std::size_t>(slot)];
    if (!image) continue;
    image->sprite = engine::Resources::LoadSprite(FlagPath(slot));
    image->SetAllDirty();
  }
}

void PanelFlagsUnloader::OnDisable() {
  // Hidden buttons (those past the last language) hold pictures too, so they count as well.
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true)) {
    if (button->gameObject().tag == kFlagTag) Release(button->GetComponent<engine::Image>());
  }
  for (engine::Image* image : flags) Release(image);
  engine::Resources::UnloadUnusedAssets();
}

int PanelFlagsUnloader::FlagsLoaded() const {
  return static_cast<int>(
      std::count_if(flags.begin(), flags.end(), [](engine::Image* i) { return i && i->sprite; }));
}

void PanelFlagsUnloader::Release(engine::Image* image) {
  if (!image || !image->sprite) return;
  engine::Resources::Unload(image->sprite->path);
  image->sprite = nullptr;
}

}  // namespace brisquel
