#include "scene/Panels.h"

#include <string>
#include <vector>

#include "app/UIManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/Localization.h"
#include "localization/PanelFlagsUnloader.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Six flags a row; the picture is 4:3, as the flag images are.
constexpr int kColumns = 6;
constexpr int kFlagButtons = 40;
// Languages that exist; the last four buttons have no language of their own and stay hidden,
// so a tap can never store a language without a table row.
constexpr int kShownFlags = 36;
constexpr engine::Vec2 kFlag{64, 48};
constexpr float kCell = 76.0f;
constexpr float kFirstRowY = 600.0f;
constexpr float kRowStep = 84.0f;

}  // namespace

void BuildFlagsPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelFlags = &Panel(canvas, "panelFlags", "PanelFlags", false);
  engine::GameObject& panel = *ui.panelFlags;
  BackButton(panel, "BackFromPanelFlags", [&ui] { ui.BackFromPanelFlags(); });
  ui.textCoinsFlags = &CoinCounter(panel, "textCoinsFlags");
  UiText::Mark(PanelTitle(panel, "flagsTitle", "Language"), "flags.title");

  Localization* localization = canvas.GetComponent<Localization>();
  const float left = (480.0f - kCell * (kColumns - 1)) / 2.0f;
  std::vector<engine::Image*> flagImages;
  for (int n = 1; n <= kFlagButtons; ++n) {
    int column = (n - 1) % kColumns;
    int row = (n - 1) / kColumns;
    // The name is the picker's contract: a six-character prefix and the 1-based language number.
    engine::GameObject& o = panel.CreateChild("flagBt" + std::to_string(n));
    o.tag = "Flag";
    Rect(o,
         {left + kCell * static_cast<float>(column),
          kFirstRowY - kRowStep * static_cast<float>(row)},
         kFlag);
    auto& button = AddButton(o, "", nullptr);
    flagImages.push_back(o.GetComponent<engine::Image>());
    if (localization)
      button.onClick.AddListener([localization, &button] { localization->OnClicked(button); });
    o.SetActive(n <= kShownFlags);
  }
  // Hidden until the picker opens, so its flags are loaded only then.
  panel.AddComponent<PanelFlagsUnloader>(flagImages);
}

}  // namespace brisquel
