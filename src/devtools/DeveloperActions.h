#pragma once

namespace brisquel {

class EquipmentManager;
class GameManager;

/// What the developer codes can do besides the ads debugger, each a plain operation on the game's
/// own state.
class DeveloperActions {
 public:
  static constexpr int kCoinsGift = 1000;

  /// Owns every design of the four families: their stored owned flags ("Ball0" … "Club17") are
  /// set and saved, and the shop's owned tables follow when `equipment` is given. Designs in use
  /// stay as they are.
  static void GrantAllDesigns(EquipmentManager* equipment);
  /// Adds kCoinsGift coins, held at the int limit, stores them under "Coins" and shows the new
  /// balance.
  static void AddCoins(GameManager* game);
};

}  // namespace brisquel
