#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace brisquel {

/// The seats' symbols for players who cannot tell the seat colours apart: a circle for seat 1, a
/// square for seat 2, a triangle for seat 3 and a star for seat 4, on every pin (whatever its
/// design) and on every seat's corner. Shown while the "Shapes on pins" option is on. On the
/// board; it applies the option each time the board opens, and Refresh applies a change at once.
class SeatShapes : public engine::Component {
 public:
  static constexpr const char* kSpritePath = "Sprites/Shapes/";
  /// The symbol's sprite of seat `playerId` (1 to 4); seat 1's for any other id.
  static std::string SpritePath(int playerId);

  /// The symbol objects on the pins and the corners.
  std::vector<engine::GameObject*> symbols;

  void OnEnable() override;
  /// Shows the symbols exactly when the option is on.
  void Apply();
  /// Applies the option to the board on the game panel `panelGame`, if there is one.
  static void Refresh(engine::GameObject* panelGame);

  /// Makes seat `playerId`'s symbol as a child `shape` of `parent`, centred on `at` in
  /// `parent`'s units, and adds it to the list; hidden until applied.
  engine::GameObject& AddSymbol(engine::GameObject& parent, int playerId, engine::Vec2 at,
                                engine::Vec2 size);
};

}  // namespace brisquel
