#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace brisquel {

class GameManager;
class PlayersManager;

/// The equipment shop's state and its grants: which dice, pin, board and background designs are
/// owned, which are in use and which each shop row shows; applying a design to the game. On the
/// central application object for the whole run.
class EquipmentManager : public engine::Component {
 public:
  /// One family of designs: its stored keys, size and analytics prefix.
  struct Family {
    const char* keyPrefix;
    int count;
    const char* counterSuffix;
    const char* thumbPath;
    const char* activeKey;
    const char* posKey;
    const char* analyticsPrefix;
  };
  static constexpr int kBall = 0, kPin = 1, kLane = 2, kClub = 3;
  static constexpr std::array<Family, 4> kFamilies = {{
      {"Ball", 10, "/10", "BallThumbs/", "ActiveBall", "BallPos", "DICE_"},
      {"Pin", 20, "/20", "PinThumbs/", "ActivePin", "PinPos", "PIN_"},
      {"Lane", 30, "/30", "LaneThumbs/", "ActiveLane", "LanePos", "TABLE_"},
      {"Club", 18, "/18", "ClubThumbs/", "ActiveClub", "ClubPos", "BACKGROUND_"},
  }};
  /// The pin design that shows each seat's avatar on its pins.
  static constexpr int kAvatarPinDesign = 14;

  static inline int ballPos = 0, pinPos = 0, lanePos = 0, clubPos = 0;
  static inline int activeBall = 0, activePin = 0, activeLane = 0, activeClub = 0;

  std::vector<int> balls = std::vector<int>(10), pins = std::vector<int>(20),
                   lanes = std::vector<int>(30), clubs = std::vector<int>(18);
  std::array<engine::Color, 18> clubColors{};

  // Row pieces, per family in row order (dice, pins, board, background); given with the scene.
  std::array<engine::GameObject*, 4> tagPlace{};
  std::array<engine::GameObject*, 4> imageCheck{};
  std::array<engine::GameObject*, 4> imageCoin{};
  std::array<engine::Text*, 4> counterText{};
  std::array<engine::Image*, 4> thumbImage{};
  engine::Image* activeTableClub = nullptr;
  engine::Image* laneImageSprite = nullptr;
  engine::Image* clubPanel = nullptr;

  PlayersManager* pManager = nullptr;
  GameManager* gManager = nullptr;
  /// The board picture last applied ("Tables/N") and the small one ("SmallTables/Ns").
  engine::Handle<engine::Sprite> laneSprite;
  engine::Handle<engine::Sprite> smallTableSprite;
  engine::Color clubColor{};

  void Start() override;

  void LoadShopState();
  void SetCurrentItemsInShop();
  void SaveShopState(int type);

  void BuyBallConfirm(int ball) { Grant(kBall, ball); }
  void BuyPinConfirm(int pin) { Grant(kPin, pin); }
  void BuyLaneConfirm(int lane) { Grant(kLane, lane); }
  void BuyClubConfirm(int club) { Grant(kClub, club); }

  void SetBallTexture(int num);
  void SetPinTexture(int num);
  void SetLaneTexture(int num);
  void SetClubTexture(int num);

  static int& ShownPos(int family);
  static int& Active(int family);
  std::vector<int>& Owned(int family);
  static void ResetStatics();

 private:
  void Grant(int family, int design);
  void Apply(int family);
  void ShowRowOwned(int family);
  void RefreshSmallTable();
};

}  // namespace brisquel
