/*
 * Adds the shop, the board picture and the background colour to the snapshot. ShopSnapshot finds
 * the equipment manager through the game instance and has Row describe families 0 to 3, one JSON
 * object each. Without a manager the keys are still written, with empty strings, false flags and
 * empty arrays, so readers needn't test for them.
 */
#include <cmath>

#include "app/GameManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/ShopPanel.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {

bool Self(const engine::GameObject* o) {
  return o && o->activeSelf();
}

int Channel(float c) {
  // Clamps before scaling, so 1.2 gives 255 and -0.1 gives 0; 0.5 becomes 127.5 and rounds to 128.
  return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, c)) * 255.0f));
}

nlohmann::json Row(const EquipmentManager* eq, int f) {
  const auto i = static_cast<std::size_t>(f);
  nlohmann::json owned = nlohmann::json::array();
  if (eq) {
    const auto& table = eq->Owned(f);
    for (std::size_t d = 0; d < table.size(); ++d) {
      // Lists indexes, not flags: a table of 1, 0, 1 gives [0, 2]. Values other than 1 are left
      // out.
      if (table[d] == 1) owned.push_back(static_cast<int>(d));
    }
  }
  const engine::Image* thumb = eq ? eq->thumbImage[i] : nullptr;
  // A mark counts as shown when the player can see it: its badge area is shown too.
  bool area = eq && Self(eq->tagPlace[i]);
  // These two calls are static, so they are made even when there is no manager.
  return {{"shown", EquipmentManager::ShownPos(f)},
          {"active", EquipmentManager::Active(f)},
          {"owned", owned},
          {"counter", eq && eq->counterText[i] ? eq->counterText[i]->text : ""},
          {"thumbnail", thumb && thumb->sprite ? thumb->sprite->path : ""},
          {"badge", area},
          {"check", area && Self(eq->imageCheck[i])},
          {"offer", area && Self(eq->imageCoin[i])},
          {"use", area && Self(eq->imageUse[i])},
          {"locked", eq && Self(eq->imageLock[i])}};
}

}  // namespace

void ShopSnapshot(nlohmann::json& j) {
  const GameManager* gm = GameManager::instance;
  const EquipmentManager* eq = gm ? gm->equManager : nullptr;
  nlohmann::json rows = nlohmann::json::array();
  for (int f = 0; f < 4; ++f) rows.push_back(Row(eq, f));
  const engine::Image* small = eq ? eq->activeTableClub : nullptr;
  j["shop"] = {{"rows", rows}, {"smallBoard", small && small->sprite ? small->sprite->path : ""}};
  const engine::Image* board = eq ? eq->laneImageSprite : nullptr;
  j["board"] = board && board->sprite ? board->sprite->path : "";
  const engine::Image* club = eq ? eq->clubPanel : nullptr;
  // An empty array, unlike [0, 0, 0], tells a missing panel from a black one.
  j["background"] = club ? nlohmann::json::array({Channel(club->color.r), Channel(club->color.g),
                                                  Channel(club->color.b)})
                         : nlohmann::json::array();
}

}  // namespace brisquel
