/*
 * Runs the four rows of the equipment shop: browsing designs, equipping owned ones, unlocking
 * others through a reward video and putting the active design on the dice, pins, board or
 * background. Enabling the component loads the shown, active and owned numbers from the settings
 * store; later changes are made in memory and written by SaveShopState and Grant. A tap goes from
 * OnClicked to Buy, which equips an owned design or asks for a video, and the reward arrives later
 * through OnRewarded and Grant. The family number, 0 to 3, also indexes the row's badge, images
 * and animator.
 */
#include "shop/EquipmentManager.h"

#include "engine/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "services/AdsEvents.h"
#include "services/AdsManager.h"
#include "services/CentralObject.h"
#include "services/RemoteServicesManager.h"
#include "services/SoundPlayer.h"

namespace brisquel {

namespace {
// One row per background design, indexed by its number: 18 rows for designs 0 to 17, the members
// of kOwnedClub.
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
}  // namespace

// Scales each channel from 0-255 to 0-1, so 51 becomes 0.2, and makes each colour opaque.
std::array<engine::Color, 18> EquipmentManager::ClubColorTable() {
  std::array<engine::Color, 18> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    colors[i] = {static_cast<float>(kClubRgb[i][0]) / 255.0f,
                 static_cast<float>(kClubRgb[i][1]) / 255.0f,
                 static_cast<float>(kClubRgb[i][2]) / 255.0f, 1.0f};
  }
  return colors;
}

void EquipmentManager::Start() {
  gManager = gameObject().GetComponent<CentralObject>();
}

void EquipmentManager::OnEnable() {
  // OnDisable removes these same two bindings; the pair must stay matched, or enabling the panel
  // again would handle each event twice.
  AdsEvents::onRewarded += Bind<&EquipmentManager::OnRewarded>(this);
  AdsEvents::onRewardVideoLoaded += Bind<&EquipmentManager::OnRewardVideoLoaded>(this);
  // Must come first: the thumbnails, the small table and the board picture below all use the
  // numbers it loads.
  LoadShopState();
  SetCurrentItemsInShop();
  // The board keeps its design from one launch to the next.
  SetLaneTexture(activeLane);
  if (!AdsManager::rewardVideoReady && gManager) {
    if (AdsManager* ads = gManager->GetAdsManager()) ads->RequestRewardBasedVideo();
  }
  for (int f = 0; f < 4; ++f) {
    if (engine::Animator* a = animator[static_cast<std::size_t>(f)]) a->Play(IdleState(f + 1));
  }
}

void EquipmentManager::OnDisable() {
  AdsEvents::onRewarded -= Bind<&EquipmentManager::OnRewarded>(this);
  AdsEvents::onRewardVideoLoaded -= Bind<&EquipmentManager::OnRewardVideoLoaded>(this);
}

// Returns a reference so that callers can change the position in place. Numbers other than the
// first three families fall to the background, here and in Active and Owned, so callers check the
// range themselves.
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

const std::vector<int>& EquipmentManager::Owned(int family) const {
  return const_cast<EquipmentManager*>(this)->Owned(family);
}

// Reads as many ownership keys as each list already has elements, so the lists must have their
// full size before this runs.
void EquipmentManager::LoadShopState() {
  for (int f = 0; f < 4; ++f) {
    auto& owned = Owned(f);
    for (int d = 0; d < static_cast<int>(owned.size()); ++d) {
      owned[static_cast<std::size_t>(d)] = kFamilies[static_cast<std::size_t>(f)].ownedKeys->Get(d);
    }
    Active(f) = kFamilies[static_cast<std::size_t>(f)].activeKey->Get();
    ShownPos(f) = kFamilies[static_cast<std::size_t>(f)].posKey->Get();
  }
}

void EquipmentManager::SetCurrentItemsInShop() {
  for (int f = 0; f < 4; ++f) {
    // The check mark needs no comparison for a state stored by Buy or by a reward: both save the
    // position just after the shown design became the active one, so the row reopens on the design
    // in use.
    SetBadge(f, true, true, false);
    ShowThumbnail(f);
  }
  RefreshSmallTable();
}

void EquipmentManager::SetShopState() {
  LoadShopState();
  SetCurrentItemsInShop();
}

// A type outside 0 to 3 stores no row and just flushes what was already set.
void EquipmentManager::SaveShopState(int type) {
  if (type >= 0 && type < 4) {
    const Family& fam = kFamilies[static_cast<std::size_t>(type)];
    fam.posKey->Set(ShownPos(type));
    fam.activeKey->Set(Active(type));
  }
  engine::Prefs::Save();
}

// Moves one design in the direction of the sign of `step`, wrapping at both ends: with 10 designs,
// back from 0 gives 9 and forward from 9 gives 0. The new position stays in memory until
// SaveShopState stores it.
void EquipmentManager::Browse(int family, int step) {
  const int count = kFamilies[static_cast<std::size_t>(family)].count;
  int& pos = ShownPos(family);
  if (step < 0) {
    pos = pos <= 0 ? count - 1 : pos - 1;
  } else {
    pos = pos >= count - 1 ? 0 : pos + 1;
  }
  const int row = family + 1;
  if (engine::Animator* a = animator[static_cast<std::size_t>(family)]) {
    // The position has already changed, so when the animation calls EquImageHelper the row can
    // show the new design.
    a->Play(step < 0 ? LeftState(row) : RightState(row));
    return;
  }
  // Without its animation the row changes at once, as the animation would have it.
  if (engine::GameObject* area = tagPlace[static_cast<std::size_t>(family)]) area->SetActive(false);
  RefreshRow(family);
}

void EquipmentManager::ShowThumbnail(int family) {
  auto i = static_cast<std::size_t>(family);
  // Designs count from 0, but the counter and the picture files count from 1: position 4 shows "5"
  // and loads the picture ending in 5.
  const std::string shown = std::to_string(ShownPos(family) + 1);
  if (counterText[i]) counterText[i]->text = shown + kFamilies[i].counterSuffix;
  if (thumbImage[i]) {
    // Only the shown design's picture is loaded; a missing one leaves the last in place.
    if (auto sprite = engine::Resources::LoadSprite(kFamilies[i].thumbPath + shown)) {
      thumbImage[i]->sprite = std::move(sprite);
      thumbImage[i]->SetAllDirty();
    }
  }
  if (imageLock[i]) {
    const auto& owned = Owned(family);
    const int pos = ShownPos(family);
    // A position outside the list counts as not owned, so the lock shows.
    bool isOwned = pos >= 0 && pos < static_cast<int>(owned.size()) &&
                   owned[static_cast<std::size_t>(pos)] == 1;
    imageLock[i]->SetActive(!isOwned);
  }
}

void EquipmentManager::RefreshRow(int family) {
  ShowThumbnail(family);
  if (family == kClub) RefreshSmallTable();
  ShowBadgeState(family, false);
}

// Picks the badge from the shown design's ownership: owned and active gives the check mark, owned
// but not active gives the use mark, and not owned gives the offer or nothing. The value -1 stands
// for a position outside the list and hides the area. `offerAlways` is for the video-loaded event,
// which then does not depend on rewardVideoReady.
void EquipmentManager::ShowBadgeState(int family, bool offerAlways) {
  const auto& owned = Owned(family);
  const int pos = ShownPos(family);
  const int value =
      pos >= 0 && pos < static_cast<int>(owned.size()) ? owned[static_cast<std::size_t>(pos)] : -1;
  if (value == 0) {
    // A design not owned is offered only while a video can unlock it.
    if (offerAlways || AdsManager::rewardVideoReady) {
      SetBadge(family, true, false, true);
    } else {
      SetBadge(family, false, false, false);
    }
  } else if (value == 1) {
    SetBadge(family, true, Active(family) == pos, false);
  } else {
    SetBadge(family, false, false, false);
  }
}

void EquipmentManager::SetBadge(int family, bool area, bool check, bool offer) {
  auto i = static_cast<std::size_t>(family);
  if (tagPlace[i]) tagPlace[i]->SetActive(area);
  if (imageCheck[i]) imageCheck[i]->SetActive(check);
  if (imageCoin[i]) imageCoin[i]->SetActive(offer);
  // The use mark is what remains when neither of the others applies; callers never pass both check
  // and offer as true.
  if (imageUse[i]) imageUse[i]->SetActive(!check && !offer);
}

void EquipmentManager::OnClicked(const engine::Button& button) {
  const std::string& name = button.gameObject().name;
  for (int f = 0; f < 4; ++f) {
    if (name == kFamilies[static_cast<std::size_t>(f)].buttonName) {
      Buy(f, ShownPos(f));
      return;
    }
  }
}

// Equips an owned design at once; for one not owned it only asks for a video, and ownership
// changes later in Grant.
void EquipmentManager::Buy(int family, int design) {
  const auto& owned = Owned(family);
  if (design < 0 || design >= static_cast<int>(owned.size())) return;
  const int value = owned[static_cast<std::size_t>(design)];
  if (value == 1) {
    // The badge area too: it may still be hidden after a video asked for in another row.
    SetBadge(family, true, true, false);
    Active(family) = design;
    PlayPurchaseSound();
    SaveShopState(family);
    Apply(family);
  } else if (value == 0) {
    if (AdsManager* ads = gManager ? gManager->GetAdsManager() : nullptr) {
      ads->ShowRewardBasedVideo(family);
    }
    // Nothing more can be offered until the next video has loaded.
    for (engine::GameObject* area : tagPlace) {
      if (area) area->SetActive(false);
    }
  }
}

void EquipmentManager::OnRewardVideoLoaded() {
  for (int f = 0; f < 4; ++f) ShowBadgeState(f, true);
}

void EquipmentManager::OnRewarded(int type) {
  // The design granted is the one the row shows: the one whose button asked for the video.
  if (type >= 0 && type < 4) Grant(type, ShownPos(type));
}

void EquipmentManager::Grant(int family, int design) {
  const Family& fam = kFamilies[static_cast<std::size_t>(family)];
  auto& owned = Owned(family);
  if (design < 0 || design >= fam.count) return;
  // Single ownership: the family keeps only its newest unlock across launches.
  if (CentralObject::EQU_MODE == 0) {
    for (int d = 0; d < fam.count; ++d) fam.ownedKeys->Set(d, 0);
  }
  fam.ownedKeys->Set(design, 1);
  engine::Prefs::Save();
  owned[static_cast<std::size_t>(design)] = 1;
  Active(family) = design;
  SetBadge(family, true, true, false);
  // The lock belongs to the design on show, so it is hidden only when that is the one granted.
  if (engine::GameObject* lock = imageLock[static_cast<std::size_t>(family)];
      lock && ShownPos(family) == design) {
    lock->SetActive(false);
  }
  PlayPurchaseSound();
  // Active must be set before this point, because SaveShopState stores it and Apply draws from it.
  SaveShopState(family);
  Apply(family);
  RemoteServicesManager::LogEvent(std::string(fam.analyticsPrefix) +
                                  std::to_string(ShownPos(family)) + "_BOUGHT");
}

// Prefers the central object's player and falls back to a SoundPlayer on this game object; with
// neither, the purchase is silent.
void EquipmentManager::PlayPurchaseSound() {
  if (SoundPlayer* sounds = gManager ? gManager->Sounds() : nullptr) {
    sounds->Play(SoundPlayer::SOUND_COINS_PURCHASED);
  } else if (auto* audio = gameObject().GetComponent<SoundPlayer>()) {
    audio->Play(SoundPlayer::SOUND_COINS_PURCHASED);
  }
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
      // The small table pictures the active board, so it has to follow a change of board.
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
  // The choice rests on activePin rather than `num`, so activePin must be up to date before the
  // call, as it is when Buy and Grant come through Apply.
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
  if (!laneImageSprite) return;
  // A board picture that cannot be found leaves the board as it was.
  if (auto sprite = engine::Resources::LoadSprite("Tables/" + std::to_string(num + 1))) {
    laneImageSprite->sprite = std::move(sprite);
    laneImageSprite->SetAllDirty();
  }
}

// Shows the active board, not the one being browsed: activeLane 0 loads "SmallTables/1s". A
// picture that is not found leaves the last one in place.
void EquipmentManager::RefreshSmallTable() {
  if (!activeTableClub) return;
  if (auto sprite =
          engine::Resources::LoadSprite("SmallTables/" + std::to_string(activeLane + 1) + "s")) {
    activeTableClub->sprite = std::move(sprite);
    activeTableClub->SetAllDirty();
  }
}

void EquipmentManager::SetClubTexture(int num) {
  // A number outside the colour table is ignored, which leaves the panel's present colour.
  if (num < 0 || num >= static_cast<int>(clubColors.size()) || !clubPanel) return;
  clubPanel->color = clubColors[static_cast<std::size_t>(num)];
  clubPanel->SetAllDirty();
}

// Puts the four rows back to design 0 in memory; the stored settings and the ownership lists are
// not touched.
void EquipmentManager::ResetStatics() {
  ballPos = pinPos = lanePos = clubPos = 0;
  activeBall = activePin = activeLane = activeClub = 0;
}

}  // namespace brisquel
