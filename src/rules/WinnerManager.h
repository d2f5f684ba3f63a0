#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brisquel {

/// Places and the winner display: shows each seat's place badge as it finishes, works out the
/// local person's coins for a good place (the balance is the app's: it hears the award), and
/// names the winner on the winner panel (crown for the home seat, trophy otherwise). On the
/// central application object for the whole run.
class WinnerManager : public engine::Component {
 public:
  /// The home seat takes part in the match.
  static inline bool youActive = false;

  engine::GameObject* winner = nullptr;
  engine::Text* winnerNameTrophy = nullptr;
  engine::Text* winnerNameCrown = nullptr;
  engine::Text* winnerPlaceTrophy = nullptr;
  engine::Text* winnerPlaceCrown = nullptr;
  engine::Image* ribbonTrophy = nullptr;
  engine::Image* ribbonCrown = nullptr;
  engine::GameObject* imageTrophy = nullptr;
  engine::GameObject* imageCrown = nullptr;
  engine::GameObject* win1 = nullptr;
  engine::GameObject* win2 = nullptr;
  engine::GameObject* win3 = nullptr;
  engine::GameObject* win4 = nullptr;
  engine::Text* win1Text = nullptr;
  engine::Text* win2Text = nullptr;
  engine::Text* win3Text = nullptr;
  engine::Text* win4Text = nullptr;
  std::array<engine::Color, 4> playerColors{};

  void Awake() override;

  void SetPlayerPlace(int playerId, int place, bool homePlayer, bool isCPU);
  void SetWinner(const engine::Text* winnerNameText, int id, bool homePlayer);
  void ShowWinner();
  void ResetWinners();
  int CalculateAward(int place);

  std::array<engine::GameObject*, 4> Badges() const { return {win1, win2, win3, win4}; }
  std::array<engine::Text*, 4> BadgeTexts() const {
    return {win1Text, win2Text, win3Text, win4Text};
  }

  static void ResetStatics() { youActive = false; }
};

}  // namespace brisquel
