#pragma once

#include <array>

#include "engine/Component.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace brisquel {

/// The ring around the avatar corner of the seat whose turn it is, in that seat's colour, for
/// persons and CPU seats alike: shown from the throw that chooses the starting seat, moved on at
/// every switch-player event, hidden when the match ends or is left. It pulses gently for a moment
/// when it arrives and then rests, so it adds no frames while a turn waits. One, on the seats'
/// object of the game panel; the rings are children of the four corners, so they turn and move
/// with them.
class TurnMarker : public engine::Component {
 public:
  /// One ring per seat, index = seat id − 1, each with an animator that has the pulse state.
  std::array<engine::GameObject*, 4> rings{};

  void OnEnable() override;
  void OnDisable() override;

  /// Puts the ring on the seat whose turn it is, or hides it when no turn runs. The scene calls it
  /// after each tap on a die, since the first throw of a match chooses the seat without an event.
  void Refresh();
  /// The seat whose ring shows, 0 for none.
  int ShownSeat() const { return shown; }

  void TriggerSwitchPlayer(int next);
  void TriggerGameStart();
  void TriggerGameEnd();
  void TriggerGameLeaved();

 private:
  void Show(int seat);

  int shown = 0;
  /// Each ring's root canvas and animator, looked up when the ring is first shown: nothing moves a
  /// ring to another parent, and the lookups cast every component up the tree at each seat change.
  struct RingParts {
    const engine::GameObject* ring = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Animator* animator = nullptr;
  };
  std::array<RingParts, 4> parts{};
  /// Between the game-start event and the game-end or game-left event.
  bool running = false;
};

}  // namespace brisquel
