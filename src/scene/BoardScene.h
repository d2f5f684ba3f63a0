#pragma once

#include <array>

#include "engine/GameObject.h"

namespace brisquel {

class GameManager;
class Player;
class PlayersManager;
class TableRotate;
class WinnerManager;

/// The board of the game panel: the board itself (turned by TableRotate, carrying the sixteen
/// pins and the place badges, in board units) and the four seats with their avatar corners and
/// dice in the fixed screen slots. Wires the seats into PlayersManager and the badges into
/// WinnerManager.
struct BoardScene {
  TableRotate* table = nullptr;
  std::array<Player*, 4> seats{};
  engine::GameObject* rotateTable = nullptr;
};

BoardScene BuildBoard(engine::GameObject& panelGame, GameManager& game, PlayersManager& players,
                      WinnerManager& winners);

/// Canvas units per board unit: the board picture is 440 canvas units wide.
constexpr float kCanvasPerBoardUnit = 440.0f / 0.396f;

}  // namespace brisquel
