/*
 * Turns a row animation's call into a refresh of that row; rows count from 1 here but tagPlace
 * from 0, so row 3 hides tagPlace[2] and then runs item3Change.
 */
#include "shop/EquImageHelper.h"

#include "engine/GameObject.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

const char* EquImageHelper::OperationName(int row) {
  switch (row) {
    case 1:
      return "SetImage1";
    case 2:
      return "SetImage2";
    case 3:
      return "SetImage3";
    default:
      // Numbers outside 1 to 3 give the fourth name, whereas SetImage ignores rows outside 1 to 4.
      return "SetImage4";
  }
}

void EquImageHelper::SetImage(int row) {
  if (!equipment || row < 1 || row > 4) return;
  if (engine::GameObject* area = equipment->tagPlace[static_cast<std::size_t>(row - 1)]) {
    area->SetActive(false);
  }
  switch (row) {
    case 1:
      equipment->item1Change();
      break;
    case 2:
      equipment->item2Change();
      break;
    case 3:
      equipment->item3Change();
      break;
    default:
      equipment->item4Change();
      break;
  }
}

}  // namespace brisquel
