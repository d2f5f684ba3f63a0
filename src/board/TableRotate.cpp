/*
 * Keeps the board's quarter turn, the seats' places and the home seat in step with one another.
 * Awake records the four slots, and OnEnable restores the stored step and corner states; from then
 * on SwitchPlayers moves one step further, and both go through LayOut, the turn animation and
 * AttachYou. The animation's events call HideYouText and ShowYouText, and the latter lights the
 * dice and levels pins and badges once the turn is done. Awake has to run first, since LayOut only
 * deals out the positions it recorded.
 */
#include "board/TableRotate.h"

#include "board/AvatarController.h"
#include "board/Motion.h"
#include "board/effects/DiceGlowHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "services/CentralObject.h"
#include "services/SoundPlayer.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {
constexpr const char* kColourNames[4] = {"BLUE", "RED", "GREEN", "YELLOW"};

// A world angle is the parent's plus the local one, so the parent's is taken off: under a parent
// at −90, a world angle of 0 needs a local 90.
void SetWorldRotation(engine::GameObject& o, float degrees) {
  o.localRotation = degrees - (o.parent() ? o.parent()->Rotation() : 0.0f);
}
}  // namespace

// The seat that LayOut puts in slot 1: at step 1 seat 4 goes to index (3 + 1) % 4 = 0, so the two
// must change together.
int TableRotate::HomeSeat(int s) {
  switch (s) {
    case 0:
      return 1;
    case 1:
      return 4;
    case 2:
      return 3;
    case 3:
      return 2;
    default:
      return 0;
  }
}

std::string TableRotate::TableState(int s) {
  static const char* kStates[4] = {"TableTo360", "TableTo90", "TableTo180", "TableTo270"};
  return s >= 0 && s <= 3 ? kStates[s] : "";
}

void TableRotate::Awake() {
  auto avatars = Avatars();
  auto dice = Dice();
  for (std::size_t i = 0; i < 4; ++i) {
    // In the seats' own frame (the four seats are laid out alike): a window whose shape changes
    // between matches moves the canvas's world, not the slots beside the board.
    if (avatars[i]) playerAvatar[i] = avatars[i]->localPosition;
    if (dice[i]) playerDice[i] = dice[i]->localPosition;
  }
  step = settings::kTableStep.Get();
  if (you) youLocalPos = you->localPosition;
}

void TableRotate::OnEnable() {
  // Every seat's die is offered: the first one thrown picks the seat that begins.
  for (Player* seat : Seats()) {
    if (!seat || !seat->dice) continue;
    seat->dice->gameObject().SetActive(true);
    seat->dice->interactable = true;
  }
  for (Player* seat : Seats()) {
    if (seat) seat->HOME_PLAYER = false;
  }
  // MarkHome indexes with the home seat minus one, so a stored step outside 0 to 3, whose home
  // seat is 0, must not reach it.
  if (HomeSeat(step) != 0) MarkHome(step);
  for (int i = 0; i < 4; ++i) AvatarController::State(i) = settings::kAvatarState.Get(i + 1);
  RotateAvatars();
  // RotateTable adds one to its argument, so step 2 is passed as 1, and step 0 as 3, which wraps
  // round to 0.
  RotateTable(step <= 0 ? 3 : step - 1);
}

void TableRotate::OnDisable() {
  settings::kTableStep.Set(step);
  for (int i = 0; i < 4; ++i) settings::kAvatarState.Set(i + 1, AvatarController::State(i));
  engine::Prefs::Save();
  // Ends an AlignAfterTurn that is still waiting for the end of the frame.
  StopAllSteps();
}

void TableRotate::MarkHome(int s) {
  int home = HomeSeat(s);
  Player* seat = Seats()[static_cast<std::size_t>(home - 1)];
  if (seat) seat->HOME_PLAYER = true;
  engine::Log::Info(std::string("YOU = ") + kColourNames[home - 1]);
  // The seat object's own flag: during the panel's activation its children may not be
  // refreshed yet.
  WinnerManager::youActive = seat && seat->gameObject().activeSelf();
}

void TableRotate::AttachYou(int seat) {
  engine::GameObject* corner = Corners()[static_cast<std::size_t>(seat - 1)];
  engine::GameObject* marker = corner ? corner->Find("you") : nullptr;
  if (!marker) return;
  // The new marker takes over the old one's visibility, so one hidden for the turn stays hidden
  // until ShowYouText.
  bool shown = you ? you->activeSelf() : true;
  if (you && you != marker) you->SetActive(false);
  you = marker;
  you->localPosition = youLocalPos;
  you->SetActive(shown);
}

void TableRotate::LayOut(int s) {
  auto avatars = Avatars();
  auto dice = Dice();
  for (int j = 1; j <= 4; ++j) {
    auto seat = static_cast<std::size_t>(j - 1);
    auto slot = static_cast<std::size_t>((j - 1 + s) % 4);
    if (avatars[seat]) avatars[seat]->localPosition = playerAvatar[slot];
    if (dice[seat]) dice[seat]->localPosition = playerDice[slot];
  }
}

void TableRotate::RotateTable(int stepLocal) {
  if (stepLocal < 0 || stepLocal > 3) return;
  int s = (stepLocal + 1) % 4;
  LayOut(s);
  if (anim) motion::Play(*anim, TableState(s));
  AttachYou(HomeSeat(s));
}

void TableRotate::RotateAvatars() {
  auto corners = Corners();
  for (std::size_t i = 0; i < 4; ++i) {
    engine::Animator* a = avatarAnimator[i];
    if (!a || !corners[i]) continue;
    engine::GameObject* parent = corners[i]->parent();
    bool enabled = parent && parent->activeSelf();
    a->SetEnabled(enabled);
    if (enabled)
      motion::Play(*a, AvatarController::StateName(AvatarController::State(static_cast<int>(i))));
  }
}

void TableRotate::SwitchPlayers() {
  for (Player* seat : Seats()) {
    if (seat) seat->HOME_PLAYER = false;
  }
  if (step >= 0 && step <= 3) {
    int next = (step + 1) % 4;
    LayOut(next);
    if (anim) motion::Play(*anim, TableState(next));
    AttachYou(HomeSeat(next));
    step = next;
    MarkHome(step);
  }
  for (engine::GameObject* avatar : Avatars()) {
    // −360 looks the same as 0 and matches the end of the clip for rotation state 0, which every
    // corner is given next.
    if (avatar) avatar->localRotation = defaultRot;
  }
  for (int i = 0; i < 4; ++i) AvatarController::State(i) = 0;
  if (CentralObject* game = CentralObject::Instance(); game && game->Sounds()) {
    game->Sounds()->Play(SoundPlayer::SOUND_AVATAR_SELECTED);
  }
  engine::Log::Info("STEP " + std::to_string(step));
}

void TableRotate::HideYouText() {
  for (engine::GameObject* o : {shadow, tickness, you}) {
    if (o) o->SetActive(false);
  }
}

void TableRotate::ShowYouText() {
  // Set before the glows are switched on, because DiceGlowHelper reads it in OnEnable to choose
  // the single glow.
  DiceGlowHelper::firstRun = true;
  for (engine::GameObject* glow : Glows()) {
    if (glow) glow->SetActive(true);
  }
  for (engine::GameObject* o : {you, shadow, tickness}) {
    if (o) o->SetActive(true);
  }
  StartStep(AlignAfterTurn());
}

void TableRotate::SetPins() {
  for (Pin* p : PlayersManager::allPins) {
    if (p && p->pin) SetWorldRotation(*p->pin, 0.0f);
  }
}

engine::Step TableRotate::AlignAfterTurn() {
  // Read the rotations after this frame's animation update.
  co_await engine::WaitEndOfFrame{};
  SetPins();
  auto avatars = Avatars();
  auto badges = Badges();
  // Badges take on their avatar's world angle, whatever their own parent's is.
  for (std::size_t i = 0; i < 4; ++i) {
    if (badges[i] && avatars[i]) SetWorldRotation(*badges[i], avatars[i]->Rotation());
  }
}

}  // namespace brisquel
