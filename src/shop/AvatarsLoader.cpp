/*
 * Drives the avatar picker for the seat in forPlayer, which must be set before the panel is
 * enabled. Enabling loads the seat's stored avatar, shows it on the seat and frames its button one
 * frame later; a tap then moves the frame, updates the seat and its name field, and stores the
 * choice. Both paths share the static selectedAvatar, and a seat number outside 1 to 4 changes no
 * seat and stores nothing.
 */
#include "shop/AvatarsLoader.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "services/CentralObject.h"
#include "services/SoundPlayer.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {

engine::Handle<engine::Sprite> AvatarSprite(int avatar) {
  return engine::Resources::LoadSprite(AvatarsLoader::kAvatarPath + std::to_string(avatar));
}

bool HasButton(int avatar) {
  return avatar >= 1 && avatar <= AvatarsLoader::kAvatarCount;
}

}  // namespace

Player* AvatarsLoader::Seat(int seat) const {
  switch (seat) {
    case 1:
      return player1;
    case 2:
      return player2;
    case 3:
      return player3;
    case 4:
      return player4;
    default:
      return nullptr;
  }
}

engine::InputField* AvatarsLoader::NameField(int seat) const {
  switch (seat) {
    case 1:
      return playerOneName;
    case 2:
      return playerTwoName;
    case 3:
      return playerThreeName;
    case 4:
      return playerFourName;
    default:
      return nullptr;
  }
}

void AvatarsLoader::OnEnable() {
  if (!gManager) gManager = CentralObject::Instance();
  selectedAvatar = settings::kSeatAvatar.Get(forPlayer);
  // Get answers 0 for a seat with no stored avatar and for a number outside 0 to 20, so both open
  // on avatar 1. This fallback is shown but not stored; the key is written on a tap.
  if (selectedAvatar == 0) selectedAvatar = 1;
  if (forPlayer >= 1 && forPlayer <= 4) {
    if (Player* seat = Seat(forPlayer)) seat->SetAvatar(AvatarSprite(selectedAvatar));
    if (selector) {
      selector->sprite = engine::Resources::LoadSprite(kFramePath + std::to_string(forPlayer));
      selector->SetAllDirty();
    }
  }
  // A number no button shows (a store edited by hand) has nothing to frame.
  if (selector) selector->gameObject().SetActive(HasButton(selectedAvatar));
  // The buttons have their final places only once this frame is laid out and drawn.
  StartStep(PlaceSelector());
}

void AvatarsLoader::OnDisable() {
  // A placement still waiting for the end of the frame would otherwise show and move the selector
  // after the panel has closed.
  StopAllSteps();
}

engine::Step AvatarsLoader::PlaceSelector() {
  co_await engine::WaitEndOfFrame{};
  // selectedAvatar is read after the wait, so a tap during that frame wins. The check also keeps
  // the index within the array: avatar 20 uses buttons[19].
  if (!HasButton(selectedAvatar)) co_return;
  if (engine::Button* button = buttons[static_cast<std::size_t>(selectedAvatar - 1)]) {
    MoveSelectorTo(*button);
  }
}

void AvatarsLoader::MoveSelectorTo(const engine::Button& button) {
  if (!selector) return;
  selector->gameObject().SetActive(true);
  selector->gameObject().SetPosition(button.gameObject().Position());
}

void AvatarsLoader::OnClicked(engine::Button& button) {
  const std::string& name = button.gameObject().name;
  int avatar = 0;
  // The whole name must be a number: "12" gives 12, while "12a" stops early and is refused below.
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), avatar);
  // Only the twenty avatar buttons call this, each named with its number.
  if (error != std::errc{} || end != name.data() + name.size()) return;

  MoveSelectorTo(button);
  selectedAvatar = avatar;
  if (forPlayer < 1 || forPlayer > 4) return;
  if (Player* seat = Seat(forPlayer)) seat->SetAvatar(AvatarSprite(selectedAvatar));
  if (engine::InputField* field = NameField(forPlayer)) {
    // Each tap replaces the field's text, so a typed name does not survive a change of avatar.
    bool robot = selectedAvatar > PlayersManager::kLastPersonAvatar;
    field->readOnly = robot;
    field->interactable = !robot;
    // An empty field plays under the seat's default name.
    field->SetText(robot ? PlayersManager::kRobotName : "");
  }
  settings::kSeatAvatar.Set(forPlayer, selectedAvatar);
  engine::Prefs::Save();
  if (SoundPlayer* sounds = gManager ? gManager->Sounds() : nullptr) {
    sounds->Play(SoundPlayer::SOUND_AVATAR_SELECTED);
  }
}

}  // namespace brisquel
