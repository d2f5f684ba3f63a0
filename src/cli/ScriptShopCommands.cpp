/*
 * Extends the tap command already in the table so that a shop row and a control name become the
 * name of a scene object, which is then tapped. Other forms of tap go to the earlier handler. If
 * tap is not registered yet, nothing is added, so the order of registration matters.
 */
#include <string>
#include <utility>

#include "cli/ScriptRunner.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {

// A row number of the shop: 1 dice, 2 pins, 3 board, 4 background.
int ParseRow(const std::string& word) {
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '4') return word[0] - '0';
  throw ScriptError("a shop row is 1 to 4, not " + word);
}

std::string RowControl(int row, const std::string& control) {
  const std::string n = std::to_string(row);
  if (control == "left") return "ButtonL" + n + "Clicked";
  if (control == "right") return "ButtonR" + n + "Clicked";
  if (control == "image") {
    // Rows count from 1 and the families from 0, so the image of row 2 is family 1, while its left
    // arrow is ButtonL2Clicked.
    return EquipmentManager::kFamilies[static_cast<std::size_t>(row - 1)].buttonName;
  }
  throw ScriptError("a shop row's control is left, right or image, not " + control);
}

}  // namespace

void ScriptRunner::RegisterShopCommands() {
  // `tap shop ROW left|right|image` joins the other forms of tap; alone, `shop` is an object's
  // name like any other.
  auto found = commands.find("tap");
  if (found == commands.end()) return;
  // A copy is needed because the entry's handler is replaced next; calling through the entry would
  // make the new handler call itself without end.
  Command plain = found->second;
  found->second.run = [this, plain](const std::vector<std::string>& a, const std::string& rest) {
    if (a.empty() || a[0] != "shop" || a.size() == 1) {
      plain.run(a, rest);
      return;
    }
    if (a.size() != 3) throw ScriptError("usage: tap shop ROW left|right|image");
    App& running = Started();
    const int row = ParseRow(a[1]);
    const std::string name = RowControl(row, a[2]);
    engine::GameObject* target = running.GetScene().Find(name);
    if (!target) throw ScriptError("the scene has no shop row control " + name);
    Tap("tap shop " + a[1] + " " + a[2], *target);
  };
  found->second.usage =
      "tap NAME | tap die N | tap pin N K | tap flag N | tap shop ROW left|right|image";
}

}  // namespace brisquel
