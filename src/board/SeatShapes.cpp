#include "board/SeatShapes.h"

#include "app/GameManager.h"
#include "app/PanelOptions.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "scene/SceneKit.h"

namespace brisquel {

std::string SeatShapes::SpritePath(int playerId) {
  return kSpritePath + std::to_string(playerId >= 1 && playerId <= 4 ? playerId : 1);
}

void SeatShapes::OnEnable() {
  Apply();
}

void SeatShapes::Apply() {
  bool shown = PanelOptions::shapesIsOn == 1;
  for (engine::GameObject* symbol : symbols) {
    if (symbol) symbol->SetActive(shown);
  }
}

void SeatShapes::Refresh() {
  GameManager* game = GameManager::instance;
  UIManager* ui = game ? game->uiManager : nullptr;
  if (!ui || !ui->panelGame) return;
  if (auto* shapes = ui->panelGame->GetComponentInChildren<SeatShapes>(true)) shapes->Apply();
}

engine::GameObject& SeatShapes::AddSymbol(engine::GameObject& parent, int playerId, engine::Vec2 at,
                                          engine::Vec2 size) {
  engine::GameObject& symbol = parent.CreateChild("shape");
  scenekit::Centred(symbol, at, size);
  scenekit::AddImage(symbol, SpritePath(playerId)).raycastTarget = false;
  symbol.SetActive(false);
  symbols.push_back(&symbol);
  return symbol;
}

}  // namespace brisquel
