#include "rules/Player.h"

namespace brisquel {

void Player::SetDice(int) {}

void Player::SetPinAvatar() {}

}  // namespace brisquel
