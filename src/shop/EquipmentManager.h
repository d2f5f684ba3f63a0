#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "settings/Settings.h"

namespace engine {
class Animator;
class Button;
class Text;
class Image;
}  // namespace engine

namespace brisquel {

class CentralObject;
class PlayersManager;

/// The equipment shop's state and its grants: which dice, pin, board and background designs are
/// owned, which are in use and which each shop row shows; browsing the rows, putting an owned
/// design to use or asking for the video that unlocks one, and applying a design to the game. On
/// the central application object for the whole run; the shop panel's rows are wired to it.
class EquipmentManager : public engine::Component {
 public:
  /// One family of designs: its stored keys, size and analytics prefix.
  struct Family {
    /// Its owned flags, one per design.
    const settings::IntFamily* ownedKeys;
    int count;
    const char* counterSuffix;
    const char* thumbPath;
    const settings::IntSetting* activeKey;
    const settings::IntSetting* posKey;
    const char* analyticsPrefix;
    /// The name of its row's thumbnail button, which OnClicked reads.
    const char* buttonName;
  };
  static constexpr int kBall = 0, kPin = 1, kLane = 2, kClub = 3;
  static constexpr std::array<Family, 4> kFamilies = {{
      {&settings::kOwnedBall, 10, "/10", "BallThumbs/", &settings::kActiveBall, &settings::kBallPos,
       "DICE_", "ImageBall"},
      {&settings::kOwnedPin, 20, "/20", "PinThumbs/", &settings::kActivePin, &settings::kPinPos,
       "PIN_", "ImagePin"},
      {&settings::kOwnedLane, 30, "/30", "LaneThumbs/", &settings::kActiveLane, &settings::kLanePos,
       "TABLE_", "ImageLane"},
      {&settings::kOwnedClub, 18, "/18", "ClubThumbs/", &settings::kActiveClub, &settings::kClubPos,
       "BACKGROUND_", "ImageClub"},
  }};
  static_assert(kFamilies[0].count == settings::kOwnedBall.Count() &&
                    kFamilies[1].count == settings::kOwnedPin.Count() &&
                    kFamilies[2].count == settings::kOwnedLane.Count() &&
                    kFamilies[3].count == settings::kOwnedClub.Count(),
                "a family's designs and its owned flags agree");
  /// The pin design that shows each seat's avatar on its pins.
  static constexpr int kAvatarPinDesign = 14;

  /// The row animations' states for row `row` (1 to 4): browse to the previous design, to the
  /// next one, and rest.
  static std::string LeftState(int row) { return "itemLeft" + std::to_string(row); }
  static std::string RightState(int row) { return "itemRight" + std::to_string(row); }
  static std::string IdleState(int row) { return "idle" + std::to_string(row); }

  static inline int ballPos = 0, pinPos = 0, lanePos = 0, clubPos = 0;
  static inline int activeBall = 0, activePin = 0, activeLane = 0, activeClub = 0;

  std::vector<int> balls = std::vector<int>(10), pins = std::vector<int>(20),
                   lanes = std::vector<int>(30), clubs = std::vector<int>(18);
  /// The background designs are plain colours. Filled at creation: the first launch's grant
  /// applies a background before this component has started.
  std::array<engine::Color, 18> clubColors = ClubColorTable();
  static std::array<engine::Color, 18> ClubColorTable();

  // Row pieces, per family in row order (dice, pins, board, background); given with the scene.
  /// The badge area of the row's button, holding the check mark, the offer marker and the
  /// caption of an owned design that is not in use.
  std::array<engine::GameObject*, 4> tagPlace{};
  std::array<engine::GameObject*, 4> imageCheck{};
  /// The offer marker: the design can be unlocked by a video now.
  std::array<engine::GameObject*, 4> imageCoin{};
  /// Shown in the badge area when neither the check mark nor the offer marker is.
  std::array<engine::GameObject*, 4> imageUse{};
  /// Over the thumbnail of a design not owned.
  std::array<engine::GameObject*, 4> imageLock{};
  std::array<engine::Text*, 4> counterText{};
  std::array<engine::Image*, 4> thumbImage{};
  std::array<engine::Animator*, 4> animator{};
  engine::Image* activeTableClub = nullptr;
  engine::Image* laneImageSprite = nullptr;
  engine::Image* clubPanel = nullptr;

  PlayersManager* pManager = nullptr;
  CentralObject* gManager = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void LoadShopState();
  void SetCurrentItemsInShop();
  void SaveShopState(int type);
  /// LoadShopState and SetCurrentItemsInShop.
  void SetShopState();

  void ButtonL1Clicked() { Browse(kBall, -1); }
  void ButtonR1Clicked() { Browse(kBall, 1); }
  void ButtonL2Clicked() { Browse(kPin, -1); }
  void ButtonR2Clicked() { Browse(kPin, 1); }
  void ButtonL3Clicked() { Browse(kLane, -1); }
  void ButtonR3Clicked() { Browse(kLane, 1); }
  void ButtonL4Clicked() { Browse(kClub, -1); }
  void ButtonR4Clicked() { Browse(kClub, 1); }

  /// Refresh a row for its shown design; the row animations call them through EquImageHelper.
  void item1Change() { RefreshRow(kBall); }
  void item2Change() { RefreshRow(kPin); }
  void item3Change() { RefreshRow(kLane); }
  void item4Change() { RefreshRow(kClub); }

  /// Bound to the thumbnail buttons; the button's object name selects the family.
  void OnClicked(const engine::Button& button);

  /// Use an owned design, or ask for the video that unlocks it.
  void BuyBall(int ball) { Buy(kBall, ball); }
  void BuyPin(int pin) { Buy(kPin, pin); }
  void BuyLane(int lane) { Buy(kLane, lane); }
  void BuyClub(int club) { Buy(kClub, club); }

  /// Grant a design: own it, put it to use, store and apply it.
  void BuyBallConfirm(int ball) { Grant(kBall, ball); }
  void BuyPinConfirm(int pin) { Grant(kPin, pin); }
  void BuyLaneConfirm(int lane) { Grant(kLane, lane); }
  void BuyClubConfirm(int club) { Grant(kClub, club); }

  void SetBallTexture(int num);
  void SetPinTexture(int num);
  void SetLaneTexture(int num);
  void SetClubTexture(int num);

  /// The bus handlers: a video has loaded; a video granted award `type`.
  void OnRewardVideoLoaded();
  void OnRewarded(int type);

  static int& ShownPos(int family);
  static int& Active(int family);
  std::vector<int>& Owned(int family);
  const std::vector<int>& Owned(int family) const;
  static void ResetStatics();

 private:
  void Browse(int family, int step);
  void RefreshRow(int family);
  void ShowThumbnail(int family);
  /// The badge of the shown design; `offerAlways` offers a design not owned even with no video
  /// known to be ready (a video has just loaded).
  void ShowBadgeState(int family, bool offerAlways);
  void SetBadge(int family, bool area, bool check, bool offer);
  void Buy(int family, int design);
  void Grant(int family, int design);
  void Apply(int family);
  void RefreshSmallTable();
  void PlayPurchaseSound();
};

}  // namespace brisquel
