#include "shop/EquipmentManager.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {
constexpr std::array<std::array<int, 3>, 18> kClubRgb = {{
    {34, 119, 17},
    {102, 170, 0},
    {221, 187, 0},
    {187, 119, 0},
    {136, 17, 0},
    {136, 0, 51},
    {68, 0, 136},
    {17, 17, 119},
    {17, 68, 119},
    {17, 119, 102},
    {17, 119, 51},
    {119, 51, 68},
    {255, 221, 187},
    {51, 51, 51},
    {153, 153, 204},
    {51, 34, 85},
    {255, 255, 255},
    {0, 0, 0},
}};

std::string OwnedKey(int family, int design) {
  return EquipmentManager::kFamilies[static_cast<std::size_t>(family)].keyPrefix +
         std::to_string(design);
}
}  // namespace

void EquipmentManager::Start() {
  gManager = gameObject().GetComponent<GameManager>();
  for (std::size_t i = 0; i < clubColors.size(); ++i) {
    clubColors[i] = {static_cast<float>(kClubRgb[i][0]) / 255.0f,
                     static_cast<float>(kClubRgb[i][1]) / 255.0f,
                     static_cast<float>(kClubRgb[i][2]) / 255.0f, 1.0f};
  }
}

int& EquipmentManager::ShownPos(int family) {
  switch (family) {
    case kBall:
      return ballPos;
    case kPin:
      return pinPos;
    case kLane:
      return lanePos;
    default:
      return clubPos;
  }
}

int& EquipmentManager::Active(int family) {
  switch (family) {
    case kBall:
      return activeBall;
    case kPin:
      return activePin;
    case kLane:
      return activeLane;
    default:
      return activeClub;
  }
}

std::vector<int>& EquipmentManager::Owned(int family) {
  switch (family) {
    case kBall:
      return balls;
    case kPin:
      return pins;
    case kLane:
      return lanes;
    default:
      return clubs;
  }
}

void EquipmentManager::LoadShopState() {
  for (int f = 0; f < 4; ++f) {
    auto& owned = Owned(f);
    for (int d = 0; d < static_cast<int>(owned.size()); ++d) {
      owned[static_cast<std::size_t>(d)] = engine::Prefs::GetInt(OwnedKey(f, d));
    }
    Active(f) = engine::Prefs::GetInt(kFamilies[static_cast<std::size_t>(f)].activeKey);
    ShownPos(f) = engine::Prefs::GetInt(kFamilies[static_cast<std::size_t>(f)].posKey);
  }
}

void EquipmentManager::SetCurrentItemsInShop() {
  for (int f = 0; f < 4; ++f) {
    auto i = static_cast<std::size_t>(f);
    ShowRowOwned(f);
    std::string shown = std::to_string(ShownPos(f) + 1);
    if (counterText[i]) counterText[i]->text = shown + kFamilies[i].counterSuffix;
    if (thumbImage[i]) {
      thumbImage[i]->sprite = engine::Resources::LoadSprite(kFamilies[i].thumbPath + shown);
      thumbImage[i]->SetAllDirty();
    }
  }
  RefreshSmallTable();
}

void EquipmentManager::SaveShopState(int type) {
  if (type >= 0 && type < 4) {
    const Family& fam = kFamilies[static_cast<std::size_t>(type)];
    engine::Prefs::SetInt(fam.posKey, ShownPos(type));
    engine::Prefs::SetInt(fam.activeKey, Active(type));
  }
  engine::Prefs::Save();
}

void EquipmentManager::Grant(int family, int design) {
  const Family& fam = kFamilies[static_cast<std::size_t>(family)];
  auto& owned = Owned(family);
  if (design < 0 || design >= fam.count) return;
  // Single ownership: the family keeps only its newest unlock across launches.
  if (GameManager::EQU_MODE == 0) {
    for (int d = 0; d < fam.count; ++d) engine::Prefs::SetInt(OwnedKey(family, d), 0);
  }
  engine::Prefs::SetInt(OwnedKey(family, design), 1);
  engine::Prefs::Save();
  owned[static_cast<std::size_t>(design)] = 1;
  Active(family) = design;
  ShowRowOwned(family);
  if (gManager && gManager->audioManager) {
    gManager->audioManager->Play(AudioManager::SOUND_COINS_PURCHASED);
  } else if (auto* audio = gameObject().GetComponent<AudioManager>()) {
    audio->Play(AudioManager::SOUND_COINS_PURCHASED);
  }
  SaveShopState(family);
  Apply(family);
  RemoteServicesManager::LogEvent(std::string(fam.analyticsPrefix) +
                                  std::to_string(ShownPos(family)) + "_BOUGHT");
}

void EquipmentManager::ShowRowOwned(int family) {
  auto i = static_cast<std::size_t>(family);
  if (tagPlace[i]) tagPlace[i]->SetActive(true);
  if (imageCheck[i]) imageCheck[i]->SetActive(true);
  if (imageCoin[i]) imageCoin[i]->SetActive(false);
}

void EquipmentManager::Apply(int family) {
  switch (family) {
    case kBall:
      SetBallTexture(activeBall);
      break;
    case kPin:
      SetPinTexture(activePin);
      break;
    case kLane:
      SetLaneTexture(activeLane);
      RefreshSmallTable();
      break;
    default:
      SetClubTexture(activeClub);
      break;
  }
}

void EquipmentManager::SetBallTexture(int) {
  for (Player* p : PlayersManager::allPlayers) {
    if (p) p->SetDice(activeBall);
  }
}

void EquipmentManager::SetPinTexture(int num) {
  if (activePin == kAvatarPinDesign) {
    for (Pin* pin : PlayersManager::allPins) {
      if (pin) pin->SetPinSprite(num);
    }
    for (Player* p : PlayersManager::allPlayers) {
      if (p) p->SetPinAvatar();
    }
    return;
  }
  if (pManager) pManager->ClearPinAvatars();
  for (Pin* pin : PlayersManager::allPins) {
    if (pin) pin->SetPinSprite(num);
  }
}

void EquipmentManager::SetLaneTexture(int num) {
  laneSprite = engine::Resources::LoadSprite("Tables/" + std::to_string(num + 1));
}

void EquipmentManager::RefreshSmallTable() {
  smallTableSprite =
      engine::Resources::LoadSprite("SmallTables/" + std::to_string(activeLane + 1) + "s");
}

void EquipmentManager::SetClubTexture(int num) {
  if (num < 0 || num >= static_cast<int>(clubColors.size())) return;
  clubColor = clubColors[static_cast<std::size_t>(num)];
}

void EquipmentManager::ResetStatics() {
  ballPos = pinPos = lanePos = clubPos = 0;
  activeBall = activePin = activeLane = activeClub = 0;
}

}  // namespace brisquel
