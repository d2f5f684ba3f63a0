#pragma once

#include <nlohmann/json.hpp>

namespace brisquel {

class UIManager;

/// The avatar picker's part of the snapshot: `forPlayer`, `selectedAvatar` and `frame` (the
/// selection frame's sprite path, empty when it has none).
nlohmann::json AvatarsSnapshot(const UIManager* ui);

/// A seat's name field on the players panel, for seat index 0 to 3 (seat id − 1): `nameText`
/// (the field's text) and `nameReadOnly`.
nlohmann::json AvatarsSeatSnapshot(const UIManager* ui, int seatIndex);

}  // namespace brisquel
