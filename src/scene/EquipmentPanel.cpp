/*
 * Builds the shop screen, inactive at first, and leaves the panel and its coin counter in
 * UIManager, whose methods open it and take it back.
 */
#include "scene/Panels.h"

#include "app/UIManager.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "scene/ShopPanel.h"

namespace brisquel {

using namespace scenekit;

void BuildEquipmentPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelEquipment = &Panel(canvas, "panelEquipment", "PanelEquipment", false);
  engine::GameObject& panel = *ui.panelEquipment;
  BackButton(panel, "BackFromEquipment", [&ui] { ui.BackFromEquipment(); });
  ui.textCoinsEquipment = &CoinCounter(panel, "textCoinsEquipment");
  UiText::Mark(PanelTitle(panel, "equipmentTitle", "Shop"), "menu.shop");
  // The shop's rows, between the title and the bottom edge.
  engine::GameObject& body = panel.CreateChild("equipmentBody");
  Rect(body, {240, 340}, {440, 600});
  // Without an equipment manager the panel keeps just its title, coins and back button.
  if (ui.equManager) BuildShopRows(panel, body, *ui.equManager);
}

}  // namespace brisquel
