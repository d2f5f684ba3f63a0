// The settings store opened from any bytes in settings.db: it opens (or moves the file aside, or
// runs in memory), keeps what it read through a save, and a saved value reads back after a
// reopen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;
constexpr const char* kProbeKey = "FuzzProbeKey";

Entries WithoutProbe(Entries entries) {
  std::erase_if(entries, [](const auto& e) { return std::get<0>(e) == kProbeKey; });
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::ScratchDir scratch("prefs");
  const auto& dir = scratch.Fresh();
  const auto file = dir / "settings.db";
  fuzzsupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> errors;
  auto logError = [&errors](const std::string& line) { errors.push_back(line); };
  auto now = [] { return std::chrono::system_clock::time_point{}; };

  Entries before;
  bool inMemory = false;
  bool saved = false;
  {
    auto store = engine::SqlitePrefsStore::Open(file, logError, now);
    before = store->Entries();
    inMemory = store->InMemory();
    // Every entry reads back as its type says.
    for (const auto& [key, value, type] : before) {
      if (!store->HasKey(key)) fuzzsupport::Fail("an entry is not a key: " + key);
      if (type == "int") {
        (void)store->GetInt(key);
      } else if (type == "float") {
        (void)store->GetFloat(key);
      } else if (type == "string") {
        (void)store->GetString(key);
      } else {
        fuzzsupport::Fail("an entry of unknown type " + type);
      }
    }
    const std::size_t openErrors = errors.size();
    store->SetInt(kProbeKey, 12345);
    store->Save();
    saved = errors.size() == openErrors;
    if (store->GetInt(kProbeKey) != 12345) fuzzsupport::Fail("a value set is not read");
  }
  for (const auto& line : errors) {
    if (line.find('\n') != std::string::npos) fuzzsupport::Fail("an error of several lines");
  }
  if (inMemory || !saved) return 0;
  errors.clear();
  auto again = engine::SqlitePrefsStore::Open(file, logError, now);
  // A healthy store keeps everything it held; a saved value survives the reopen.
  if (!again->InMemory() && errors.empty()) {
    if (again->GetInt(kProbeKey) != 12345) fuzzsupport::Fail("a saved value was lost");
    if (WithoutProbe(again->Entries()) != WithoutProbe(before)) {
      fuzzsupport::Fail("the entries changed through a save and a reopen");
    }
  }
  return 0;
}
