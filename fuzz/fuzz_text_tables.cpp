// The language tables: any text as the languages, rules, rate, rateus and ui tables, applied for
// any language index and rule set by the components that read their rows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/RateLocalization.h"
#include "localization/TextTable.h"
#include "localization/UiTexts.h"

namespace {

using brisquel::TextTable;

// Counts the bytes that do not continue a UTF-8 sequence: C3 A9 counts as 1, since A9 has the top
// bits 10.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The text operations never split a letter and never grow or shrink more than they say.
void CheckTextOperations(const std::string& text, std::size_t drop) {
  std::vector<std::string> rows = TextTable::SplitRows(text);
  if (rows.empty()) fuzzsupport::Fail("a table with no row");
  for (const std::string& row : rows) {
    if (row.find('\r') != std::string::npos) fuzzsupport::Fail("a row holds a CR");
    for (const std::string& column : TextTable::SplitColumns(row)) {
      if (column.find(';') != std::string::npos) fuzzsupport::Fail("a column holds a ;");
    }
    // An empty result skips the check. Otherwise it must be the end of the row: for "abcd" and
    // "cd", the compare starts at 4 - 2 = 2. The size test comes first because a longer result
    // would make that subtraction wrap around.
    if (auto rest = TextTable::DropFirst(row, drop)) {
      if (row.size() < rest->size() || row.compare(row.size() - rest->size(), rest->size(), *rest))
        fuzzsupport::Fail("DropFirst did not keep the end of the text");
    }
    // The result must be strictly shorter here, while DropFirst may return the whole row because
    // drop can be 0.
    if (auto rest = TextTable::DropLast(row)) {
      if (row.compare(0, rest->size(), *rest) != 0 || rest->size() >= row.size())
        fuzzsupport::Fail("DropLast did not keep the start of the text");
    }
    std::string upper = TextTable::ToUpper(row);
    if (TextTable::ToUpper(upper) != upper) fuzzsupport::Fail("ToUpper is not stable");
    (void)CodePoints(upper);
    (void)TextTable::ReplaceAll(row, "#", "\r\n");
  }
}

// The path under the root is the one the resource lookup uses. Its folders are made again on each
// call, since emptying the scratch folder removes them between inputs.
void WriteTable(const std::filesystem::path& root, const char* name, const std::string& text) {
  auto file = root / "Localization" / "Language" / (std::string(name) + ".txt");
  std::filesystem::create_directories(file.parent_path());
  fuzzsupport::WriteFile(file, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::ScratchDir scratch("tables");
  FuzzedDataProvider in(data, size);
  // The range starts below zero, so the components also get indices that no row can have.
  const int language = in.ConsumeIntegralInRange<int>(-2, 40);
  const int gameMode = in.ConsumeIntegralInRange<int>(0, 4);
  const std::size_t drop = in.ConsumeIntegralInRange<std::size_t>(0, 5);
  const char* kNames[] = {"languages", "rules", "rate", "rateus", "ui"};
  std::string tables[5];
  // A table takes at most 4096 bytes, and once the input is used up the remaining tables are
  // empty. An empty table is a valid case and must still split into at least one row.
  for (std::string& t : tables) t = in.ConsumeRandomLengthString(4096);

  const auto& root = scratch.Fresh();
  for (int i = 0; i < 5; ++i) {
    CheckTextOperations(tables[i], drop);
    WriteTable(root, kNames[i], tables[i]);
  }

  // The fuzzer calls this function many times in one process, so state kept in statics is reset
  // before the new tables are put in place.
  brisquel::ResetProcessState();
  brisquel::RateLocalization::ResetStatics();
  engine::Resources::Clear();
  engine::Resources::SetRoots({root});
  // Declared outside the scene's block, so the store outlives the components that may read
  // settings from it.
  engine::MemoryPrefsStore store;
  engine::Prefs::Install(&store);
  brisquel::GameManager::GAME_MODE = gameMode;
  {
    engine::Scene scene;
    scene.BeginLoad();
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.SetActive(false);
    auto& localization = canvas.AddComponent<brisquel::Localization>();
    // Addresses of the component's own pointers, so that the loop below can give each one a
    // separate Text child. They are filled in before EndLoad and before UpdateUI.
    engine::Text** fields[] = {&localization.gameTitleTextQuit, &localization.gameLeaveText,
                               &localization.languageText,      &localization.equipmentText,
                               &localization.infoText,          &localization.quitGameText,
                               &localization.modeText,          &localization.optionsText,
                               &localization.musicVolume,       &localization.sfxVolume,
                               &localization.autoMove,          &localization.rulesTypeText,
                               &localization.rulesText,         &localization.privacyPolicyText};
    for (engine::Text** field : fields) {
      *field = &canvas.CreateChild("text").AddComponent<engine::Text>();
    }
    engine::GameObject& prompt = scene.CreateObject("panelRate");
    prompt.SetActive(false);
    auto& rate = prompt.AddComponent<brisquel::RateLocalization>();
    rate.title = &prompt.CreateChild("title").AddComponent<engine::Text>();
    rate.message = &prompt.CreateChild("message").AddComponent<engine::Text>();
    scene.EndLoad();

    localization.UpdateUI(language);
    brisquel::Localization::ApplyRuleTexts(gameMode, localization.rulesTypeText,
                                           localization.rulesText);
    // Called directly, because the prompt object is left inactive and is not enabled here.
    rate.OnEnable();
    // Every key of the ui table's header, in the language and in the fallback row.
    const std::vector<std::string> rows = TextTable::SplitRows(tables[4]);
    // front() needs at least one row. CheckTextOperations has already stopped the process if this
    // same text split into none.
    for (const std::string& key : TextTable::SplitColumns(rows.front())) {
      (void)brisquel::UiTexts::Find(key, language);
      (void)brisquel::UiTexts::Get(key);
    }
  }
  // The store is a local variable, so it is uninstalled before it goes out of scope; otherwise
  // Prefs would keep a dangling pointer into the next input.
  engine::Prefs::Install(nullptr);
  engine::Resources::SetRoots({});
  engine::Resources::Clear();
  return 0;
}
