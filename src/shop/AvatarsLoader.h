#pragma once

#include <array>
#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class InputField;
}  // namespace engine

namespace brisquel {

class CentralObject;
class Player;

/// The avatar picker panel: frames the avatar of the seat being edited when the panel opens, and on
/// a tap gives the seat the tapped avatar, locks or frees its name field (robots play as
/// "AI Robot") and stores the choice. On the picker panel; the seat it edits is set by the panel
/// controller before the panel is shown.
class AvatarsLoader : public engine::Component {
 public:
  static inline int forPlayer = 1;
  static inline int selectedAvatar = 1;

  static constexpr int kAvatarCount = 20;
  static constexpr const char* kAvatarPath = "Avatars/";
  static constexpr const char* kFramePath = "Sprites/AvatarFrames/";

  /// buttons[i] shows avatar i + 1; its object name is that number.
  std::array<engine::Button*, kAvatarCount> buttons{};
  /// The selection frame drawn over the selected button, in the edited seat's colour.
  engine::Image* selector = nullptr;
  Player* player1 = nullptr;
  Player* player2 = nullptr;
  Player* player3 = nullptr;
  Player* player4 = nullptr;
  engine::InputField* playerOneName = nullptr;
  engine::InputField* playerTwoName = nullptr;
  engine::InputField* playerThreeName = nullptr;
  engine::InputField* playerFourName = nullptr;
  CentralObject* gManager = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  /// The action of every avatar button, with the tapped button.
  void OnClicked(engine::Button& button);

  /// The seat with this id and its name field on the players panel; null outside 1 to 4.
  Player* Seat(int seat) const;
  engine::InputField* NameField(int seat) const;

  static void ResetStatics() { forPlayer = selectedAvatar = 1; }

 private:
  engine::Step PlaceSelector();
  void MoveSelectorTo(const engine::Button& button);
};

}  // namespace brisquel
