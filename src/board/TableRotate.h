#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Animator;
}

namespace brisquel {

class Player;

/// Turns the board in quarter turns so that the home seat, the local person's, sits in screen
/// slot 1 and carries the home marker; moves each seat's avatar display and die to its slot and
/// puts every seat corner at its stored rotation when the board opens. The table step and the
/// corner rotations are stored when the board closes. On the board.
class TableRotate : public engine::Component {
 public:
  /// The board's quarter turns, 0 to 3; stored under "TableStep".
  static inline int step = 0;

  Player* player1 = nullptr;
  Player* player2 = nullptr;
  Player* player3 = nullptr;
  Player* player4 = nullptr;
  engine::GameObject* player1Avatar = nullptr;
  engine::GameObject* player2Avatar = nullptr;
  engine::GameObject* player3Avatar = nullptr;
  engine::GameObject* player4Avatar = nullptr;
  engine::GameObject* player1Dice = nullptr;
  engine::GameObject* player2Dice = nullptr;
  engine::GameObject* player3Dice = nullptr;
  engine::GameObject* player4Dice = nullptr;
  /// The positions of the four screen slots, avatar and die, taken when the board is made; in
  /// the seats' frame, which the four seats share.
  std::array<engine::Vec2, 4> playerAvatar{};
  std::array<engine::Vec2, 4> playerDice{};
  engine::GameObject* avatarRotate1 = nullptr;
  engine::GameObject* avatarRotate2 = nullptr;
  engine::GameObject* avatarRotate3 = nullptr;
  engine::GameObject* avatarRotate4 = nullptr;
  /// The corners' animators, index = seat id − 1.
  std::array<engine::Animator*, 4> avatarAnimator{};
  /// The home marker; each corner carries one, and the home seat's is the one in use.
  engine::GameObject* you = nullptr;
  engine::Vec2 youLocalPos;
  engine::GameObject* shadow = nullptr;
  engine::GameObject* tickness = nullptr;
  engine::GameObject* diceGlow1 = nullptr;
  engine::GameObject* diceGlow2 = nullptr;
  engine::GameObject* diceGlow3 = nullptr;
  engine::GameObject* diceGlow4 = nullptr;
  engine::GameObject* win1 = nullptr;
  engine::GameObject* win2 = nullptr;
  engine::GameObject* win3 = nullptr;
  engine::GameObject* win4 = nullptr;
  engine::Animator* anim = nullptr;
  /// The rotation given to the four avatar displays after a board turn, degrees.
  float defaultRot = -360.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The rotate-board button: a quarter turn further.
  void SwitchPlayers();
  /// Lays out the seats and turns the board for layout `stepLocal`, which is table step
  /// (stepLocal + 1) mod 4.
  void RotateTable(int stepLocal);
  void RotateAvatars();
  void HideYouText();
  void ShowYouText();
  /// Stands the sixteen pins upright on the screen whatever the board's rotation.
  void SetPins();

  /// The home seat at table step `s` (0 to 3), or 0 for any other step.
  static int HomeSeat(int s);
  /// The board animation state of table step `s`.
  static std::string TableState(int s);
  static void ResetStatics() { step = 0; }

  std::array<Player*, 4> Seats() const { return {player1, player2, player3, player4}; }
  std::array<engine::GameObject*, 4> Avatars() const {
    return {player1Avatar, player2Avatar, player3Avatar, player4Avatar};
  }
  std::array<engine::GameObject*, 4> Dice() const {
    return {player1Dice, player2Dice, player3Dice, player4Dice};
  }
  std::array<engine::GameObject*, 4> Corners() const {
    return {avatarRotate1, avatarRotate2, avatarRotate3, avatarRotate4};
  }
  std::array<engine::GameObject*, 4> Glows() const {
    return {diceGlow1, diceGlow2, diceGlow3, diceGlow4};
  }
  std::array<engine::GameObject*, 4> Badges() const { return {win1, win2, win3, win4}; }

 private:
  engine::Step AlignAfterTurn();
  void LayOut(int s);
  /// Makes `s` the home seat's step: its flag, its marker, its log line and youActive.
  void MarkHome(int s);
  void AttachYou(int seat);
};

}  // namespace brisquel
