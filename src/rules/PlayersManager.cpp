/*
 * Runs the seats of a match, from stored settings to the passing of turns. Start fills the static
 * seat and pin tables, then LoadMode puts the stored settings into the panel and SetMode reads the
 * panel back into `MatchSettings::enabledPlayers` and each seat's `isCPu`. SetPlayers repeats that
 * reading for a new match and builds `activePlayers`, which decides when the match is over. From
 * then on `onSwitchPlayer` drives the turns: a person's die is unlocked, while a CPU seat gets a
 * delayed step that rolls for it. StopAllSteps cancels that step at each hand-over, start and
 * leave, so a stale roll can't land in a later turn.
 */
#include "rules/PlayersManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "rules/MatchEvents.h"
#include "rules/MatchSettings.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/WinnerManager.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {
/// The platform's value for a screen that never dims.
constexpr int kNeverSleep = -1;

// The button's target graphic may be missing or not an Image, in which case the cast yields null
// and the Image on the button's own object is used.
engine::Image* ImageOf(engine::Button* button) {
  if (!button) return nullptr;
  if (auto* target = dynamic_cast<engine::Image*>(button->TargetGraphic())) return target;
  return button->GetComponent<engine::Image>();
}
}  // namespace

// The tables come first because SetMode walks `allPlayers`. LoadMode must precede SetMode, which
// reads the toggles and avatar numbers that LoadMode restores.
void PlayersManager::Start() {
  pauseSwitch = kCpuStartWait;
  allPlayers = {player1, player2, player3, player4};
  for (std::size_t s = 0; s < allPlayers.size(); ++s) {
    for (std::size_t k = 0; k < 4; ++k) {
      // Seat-major order: pin k of seat index s sits at 4 * s + k, so the second pin of seat 3 is
      // at 4 * 2 + 1 = 9. A missing seat leaves four nulls, which the loops over the pins skip.
      allPins[4 * s + k] = allPlayers[s] ? allPlayers[s]->pins[k] : nullptr;
    }
  }
  LoadMode();
  SetMode();
  MatchEvents::onSeatsLoaded.Raise();
  soundReady = true;
  FLASH_SPEED_ON = false;
}

void PlayersManager::OnEnable() {
  MatchEvents::onSwitchPlayer += Bind<&PlayersManager::TriggerSwitchPlayer>(this);
  MatchEvents::onGameStart += Bind<&PlayersManager::TriggerGameStart>(this);
  MatchEvents::onGameLeaved += Bind<&PlayersManager::TriggerGameLeaved>(this);
  MatchEvents::onFlashSpeedOff += Bind<&PlayersManager::TriggerFlashSpeedOff>(this);
}

// Mirrors OnEnable binding for binding; a handler added there has to be removed here too.
void PlayersManager::OnDisable() {
  MatchEvents::onSwitchPlayer -= Bind<&PlayersManager::TriggerSwitchPlayer>(this);
  MatchEvents::onGameStart -= Bind<&PlayersManager::TriggerGameStart>(this);
  MatchEvents::onGameLeaved -= Bind<&PlayersManager::TriggerGameLeaved>(this);
  MatchEvents::onFlashSpeedOff -= Bind<&PlayersManager::TriggerFlashSpeedOff>(this);
  StopAllSteps();
}

// Seat ids run from 1 to 4, table indices from 0 to 3. Null means an id out of range or an empty
// slot, so callers check the result.
Player* PlayersManager::Seat(int playerId) const {
  if (playerId < 1 || playerId > 4) return nullptr;
  return allPlayers[static_cast<std::size_t>(playerId - 1)];
}

void PlayersManager::LoadMode() {
  auto fields = NameFields();
  auto toggles = Toggles();
  auto buttons = AvatarButtons();
  auto images = AvatarImages();
  auto names = DefaultNames();
  for (std::size_t i = 0; i < 4; ++i) {
    const SeatConfig& seat = kSeats[i];
    const int id = static_cast<int>(i) + 1;
    selectedAvatar = settings::kSeatAvatar.Get(id);
    // Zero stands for no stored choice. The seat's default is written back at once because SetMode
    // reads the avatar from the settings, not from `selectedAvatar`.
    if (selectedAvatar == 0) {
      selectedAvatar = seat.defaultAvatar;
      settings::kSeatAvatar.Set(id, selectedAvatar);
      engine::Prefs::Save();
    }
    auto sprite = engine::Resources::LoadSprite("Avatars/" + std::to_string(selectedAvatar));
    for (engine::Image* image : {ImageOf(buttons[i]), images[i]}) {
      if (!image) continue;
      image->sprite = sprite;
      image->SetAllDirty();
    }
    engine::InputField* field = fields[i];
    // The avatar number alone separates people from robots: 16 still gets an editable name, 18
    // (the default of seat 2) gets the locked robot name.
    if (selectedAvatar <= kLastPersonAvatar) {
      if (field) {
        field->readOnly = false;
        field->interactable = true;
      }
      std::string stored = settings::kSeatName.Get(id);
      if (stored.empty()) {
        *names[i] = seat.defaultName;
        settings::kSeatName.Set(id, seat.defaultName);
        engine::Prefs::Save();
      } else {
        *names[i] = stored;
        // The default name shows as the field's placeholder.
        if (field) field->SetText(stored == seat.defaultName ? "" : stored);
      }
    } else if (field) {
      field->readOnly = true;
      field->interactable = false;
      field->SetText(kRobotName);
    }
    if (toggles[i]) toggles[i]->SetIsOn(settings::kSeatOn.Get(id) == 1);
  }
}

// Flags are cleared on all seats first, so a seat switched off never keeps `isCPu` from an earlier
// setup. LoadFlashVideo relies on that when it looks for a CPU seat.
void PlayersManager::SetMode() {
  auto toggles = Toggles();
  for (Player* p : allPlayers) {
    if (!p) continue;
    p->PLACE = 0;
    p->isCPu = false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // A seat without a toggle counts as off.
    if (toggles[i] && toggles[i]->isOn()) {
      MatchSettings::enabledPlayers[i] = true;
      int avatar = settings::kSeatAvatar.Get(static_cast<int>(i) + 1);
      if (allPlayers[i]) allPlayers[i]->isCPu = avatar > kLastPersonAvatar;
    } else {
      MatchSettings::enabledPlayers[i] = false;
    }
  }
}

void PlayersManager::SaveNames() {
  auto fields = NameFields();
  auto names = DefaultNames();
  for (std::size_t i = 0; i < 4; ++i) {
    std::string name = fields[i] ? fields[i]->text() : std::string();
    // Counterpart of LoadMode, which leaves the field blank for a default name: blank text is
    // stored as, say, "Player One" and comes back as a blank field on the next load.
    if (name.empty()) name = kSeats[i].defaultName;
    *names[i] = name;
    settings::kSeatName.Set(static_cast<int>(i) + 1, name);
  }
  engine::Prefs::Save();
}

// SaveNames has to run before the loop, which hands the names to the seats, and SetMode before it
// too, since it refreshes `enabledPlayers`. `onMatchSetUp` is raised last, when seats, avatars and
// badges are all in their starting state.
void PlayersManager::SetPlayers() {
  activePlayers.clear();
  firstDiceTouched = false;
  FLASH_SPEED_ON = false;
  SaveNames();
  SetMode();
  auto names = DefaultNames();
  for (std::size_t i = 0; i < 4; ++i) {
    Player* seat = allPlayers[i];
    bool enabled = MatchSettings::enabledPlayers[i];
    if (seat) {
      if (enabled) {
        int id = static_cast<int>(i) + 1;
        seat->SetPlayer(*names[i], id);
        seat->gameObject().SetActive(true);
        // Only seats that exist and are on are entered, in ascending id order. The end-of-match
        // test compares against this list's size.
        activePlayers.push_back(id);
      } else {
        seat->gameObject().SetActive(false);
      }
    }
    if (avatars[i]) avatars[i]->SetActive(enabled);
  }
  if (auto* winners = gameObject().GetComponent<WinnerManager>()) winners->ResetWinners();
  MatchEvents::onMatchSetUp.Raise();
}

void PlayersManager::TriggerGameStart() {
  StopAllSteps();
  engine::Screen::sleepTimeout = kNeverSleep;
  FLASH_SPEED_ON = false;
  engine::Log::Info("GAME START");
  engine::Resources::UnloadUnusedAssets();
}

void PlayersManager::TriggerGameLeaved() {
  // A CPU start still waiting would throw on a seat that is no longer shown.
  StopAllSteps();
  // The hidden board must not keep a pin travelling until the next match resets it.
  for (Pin* p : allPins) {
    if (p) p->StopMotion();
  }
}

// Takes the seat id that should play next. Only a finished seat is passed over, so `next` itself
// is not checked against `enabledPlayers`.
void PlayersManager::TriggerSwitchPlayer(int next) {
  StopAllSteps();
  ACTIVE_PLAYER = next;
  // Asked first, as most are off already: a hand-over touches twenty-four objects.
  for (Pin* p : allPins) {
    if (p && p->selector && p->selector->activeSelf()) p->selector->SetActive(false);
  }
  for (Player* p : allPlayers) {
    if (p && p->diceGlow && p->diceGlow->activeSelf()) p->diceGlow->SetActive(false);
  }
  int finished = CalculateFinishedCount();
  // One seat left unfinished ends the match: with four in play, the third finish gives 4 == 3 + 1.
  // Returning here leaves the dice as they are and counts no further turn.
  if (static_cast<int>(activePlayers.size()) == finished + 1) {
    MatchEvents::TriggerGameEnd();
    return;
  }
  Player* current = Seat(ACTIVE_PLAYER);
  if (current && current->PLAYER_FINISHED) {
    // Finished seats are skipped: the first following seat that still plays gets the die.
    for (int k = 1; k <= 3; ++k) {
      // Wraps around the table: from seat 3 the candidates are 4, 1 and 2. Three tries cover every
      // other seat.
      int candidate = (ACTIVE_PLAYER - 1 + k) % 4 + 1;
      Player* seat = Seat(candidate);
      if (seat && !seat->PLAYER_FINISHED &&
          MatchSettings::enabledPlayers[static_cast<std::size_t>(candidate - 1)]) {
        ACTIVE_PLAYER = candidate;
        break;
      }
    }
  }
  for (Player* p : allPlayers) {
    if (!p || !p->dice) continue;
    engine::GameObject& die = p->dice->gameObject();
    const bool shown = p->playerId == ACTIVE_PLAYER;
    if (die.activeSelf() != shown) die.SetActive(shown);
  }
  Player* seat = Seat(ACTIVE_PLAYER);
  if (!seat) return;
  // Counted after the skipping, so the turn goes to the seat that really receives the die.
  ++seat->tally.turns;
  if (seat->isCPu) {
    switch (ACTIVE_PLAYER) {
      case 1:
        StartStep(Player1PlayDelayed());
        break;
      case 2:
        StartStep(Player2PlayDelayed());
        break;
      case 3:
        StartStep(Player3PlayDelayed());
        break;
      default:
        StartStep(Player4PlayDelayed());
        break;
    }
    return;
  }
  // Only a person's seat gets here; the CPU branch has returned, and its die is locked in
  // PlayDelayed.
  if (seat->dice) seat->dice->interactable = true;
  if (seat->diceGlow) seat->diceGlow->SetActive(true);
  seat->ready = true;
}

// Waits `pauseSwitch` seconds, then rolls for the seat. The seat is looked up after the wait,
// because the static table may have been cleared meanwhile; the step then ends quietly.
engine::Step PlayersManager::PlayDelayed(int playerId) {
  co_await engine::WaitSeconds{pauseSwitch};
  Player* seat = Seat(playerId);
  if (!seat) co_return;
  if (seat->dice) seat->dice->interactable = false;
  seat->OnDiceClickedCPU();
}

// The offer is made only when at least one seat is played by the CPU.
void PlayersManager::TriggerFlashSpeedOff() {
  if (LoadFlashVideo()) OfferFlashVideo();
}

void PlayersManager::OfferFlashVideo() {
  MatchEvents::onFlashOffered.Raise();
}

// Counts over `activePlayers` only, so a seat that is not in the match can't influence the result
// whatever its flag says.
int PlayersManager::CalculateFinishedCount() const {
  int count = 0;
  for (int id : activePlayers) {
    Player* seat = Seat(id);
    if (seat && seat->PLAYER_FINISHED) ++count;
  }
  return count;
}

bool PlayersManager::LoadFlashVideo() {
  LOAD_FLASH_VIDEO = false;
  for (Player* p : allPlayers) {
    if (p && p->isCPu) LOAD_FLASH_VIDEO = true;
  }
  return LOAD_FLASH_VIDEO;
}

// Copies the seat's panel avatar onto its four pins; seat 3 owns entries 8 to 11. The first pin is
// the source for the other three, so without it nothing changes, and without a panel image the
// first pin's present sprite is spread.
void PlayersManager::SetPinAvatars(int playerId) {
  if (playerId < 1 || playerId > 4) return;
  auto seat = static_cast<std::size_t>(playerId - 1);
  engine::Image* source = AvatarImages()[seat];
  engine::Image* first = pinAvatars[4 * seat];
  if (!first) return;
  if (source) first->sprite = source->sprite;
  first->SetAllDirty();
  for (std::size_t k = 1; k < 4; ++k) {
    if (engine::Image* image = pinAvatars[4 * seat + k]) {
      image->sprite = first->sprite;
      image->SetAllDirty();
    }
  }
}

void PlayersManager::ClearPinAvatars() {
  // Loaded once and shared by all the pin images.
  auto neutral = engine::Resources::LoadSprite("Sprites/defaultAvatar");
  for (engine::Image* image : pinAvatars) {
    if (!image) continue;
    image->sprite = neutral;
    image->SetAllDirty();
  }
}

}  // namespace brisquel
