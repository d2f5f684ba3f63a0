/*
 * Creates the seats' symbol pictures, keeps them in a list and shows or hides them together. Apply
 * reads the option on enabling and on each Refresh, so a change made while the board is open needs
 * a Refresh to show.
 */
#include "board/SeatShapes.h"

#include "board/BoardSettings.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace brisquel {

std::string SeatShapes::SpritePath(int playerId) {
  // Ids outside 1 to 4 fall back to seat 1's picture.
  return kSpritePath + std::to_string(playerId >= 1 && playerId <= 4 ? playerId : 1);
}

void SeatShapes::OnEnable() {
  Apply();
}

void SeatShapes::Apply() {
  bool shown = BoardSettings::shapesIsOn == 1;
  for (engine::GameObject* symbol : symbols) {
    if (symbol) symbol->SetActive(shown);
  }
}

void SeatShapes::Refresh(engine::GameObject* panelGame) {
  if (!panelGame) return;
  if (auto* shapes = panelGame->GetComponentInChildren<SeatShapes>(true)) shapes->Apply();
}

engine::GameObject& SeatShapes::AddSymbol(engine::GameObject& parent, int playerId, engine::Vec2 at,
                                          engine::Vec2 size) {
  engine::GameObject& symbol = parent.CreateChild("shape");
  auto& rt = engine::RectTransform::Of(symbol);
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  auto& image = symbol.AddComponent<engine::Image>();
  image.sprite = engine::Resources::LoadSprite(SpritePath(playerId));
  // Lets taps through to whatever lies under the symbol.
  image.raycastTarget = false;
  // Starts hidden; the next Apply shows it if the option is on.
  symbol.SetActive(false);
  symbols.push_back(&symbol);
  return symbol;
}

}  // namespace brisquel
