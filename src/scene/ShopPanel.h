#pragma once

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace brisquel {

class EquipmentManager;

/// The shop's four rows (dice, pins, board, background) in `body`, wired to `equipment`: arrows,
/// thumbnail button, counter, badge area and the row animations (ShopRows.cpp).
void BuildShopRows(engine::GameObject& panel, engine::GameObject& body,
                   EquipmentManager& equipment);

/// The snapshot's `shop`, `board` and `background` keys (ShopSnapshot.cpp).
void ShopSnapshot(nlohmann::json& j);

}  // namespace brisquel
