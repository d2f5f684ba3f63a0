/*
 * Steps a corner through four rotation states, plays the matching animation and stores the result.
 * State returns a reference to the corner's static value, so RotateAvatar updates it in place.
 */
#include "board/AvatarController.h"

#include "board/Motion.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/anim/Animator.h"
#include "services/CentralObject.h"
#include "services/SoundPlayer.h"
#include "settings/Settings.h"

namespace brisquel {

int& AvatarController::State(int avatar) {
  switch (avatar) {
    case 0:
      return avatar1state;
    case 1:
      return avatar2state;
    case 2:
      return avatar3state;
    default:
      return avatar4state;
  }
}

// Each name gives the angle where the turn ends: state 1 ends at 90, and state 0 closes the circle
// at 360.
std::string AvatarController::StateName(int state) {
  switch (state) {
    case 0:
      return "AvatarTo360";
    case 1:
      return "AvatarTo90";
    case 2:
      return "AvatarTo180";
    default:
      return "AvatarTo270";
  }
}

void AvatarController::Start() {
  if (!avatarAnimator) avatarAnimator = GetComponent<engine::Animator>();
}

void AvatarController::RotateAvatar(int avatar) {
  if (avatar >= 0 && avatar <= 3) {
    // AvatarRotateHelper switches the animator off after a turn, so it must be enabled again
    // before playing.
    if (avatarAnimator) avatarAnimator->SetEnabled(true);
    int& state = State(avatar);
    // A state outside 0 to 2 shows as the last quarter and turns back to upright.
    int next = state >= 0 && state <= 2 ? state + 1 : 0;
    if (avatarAnimator) motion::Play(*avatarAnimator, StateName(next));
    state = next;
    // Stored keys count from 1, so corner 0 is saved as number 1.
    settings::kAvatarState.Set(avatar + 1, state);
  }
  engine::Prefs::Save();
  if (CentralObject* game = CentralObject::Instance(); game && game->Sounds()) {
    game->Sounds()->Play(SoundPlayer::SOUND_AVATAR_SELECTED);
  }
}

}  // namespace brisquel
