/*
 * Answers questions about the settings table by walking kAll in its order: which declaration holds
 * a key, what the table looks like as text, and which stored values break their range. Nothing
 * here writes to the store, so a value reported as out of range stays there and is replaced only
 * as it is read.
 */
#include "settings/Settings.h"

#include "engine/Log.h"

namespace settings {

const Declaration* Find(std::string_view key) {
  for (const Declaration* declaration : kAll)
    if (declaration->Declares(key)) return declaration;
  return nullptr;
}

std::string Listing() {
  std::string text = "key\ttype\tdefault\tfirst run\trange\tdescription\n";
  for (const Declaration* d : kAll) {
    std::string firstRun = d->FirstRunText();
    text += d->Name() + "\t" + d->TypeName() + "\t" + d->DefaultText() + "\t" +
            (firstRun.empty() ? "-" : firstRun) + "\t" + d->RangeText() + "\t" + d->description +
            "\n";
  }
  return text;
}

std::vector<std::string> OutOfRange() {
  std::vector<std::string> lines;
  for (const Declaration* d : kAll) {
    if (!d->ranged) continue;
    const int members = d->IsFamily() ? d->last - d->first + 1 : 1;
    for (int i = 0; i < members; ++i) {
      // Family members count from `first`, so seats run 1 to 4 while dice designs run 0 to 9.
      const int n = d->IsFamily() ? d->first + i : 0;
      const std::string key = d->Key(n);
      if (!engine::Prefs::HasKey(key)) continue;
      std::string held, reads;
      if (d->kind == Kind::Int) {
        // Read straight from Prefs, because the setting's own Get() would already have replaced
        // the bad value. A TableStep of 7 is held as 7 and reads as 0.
        const int v = engine::Prefs::GetInt(key, d->intDefault);
        if (d->InRange(v)) continue;
        held = std::to_string(v);
        reads = std::to_string(d->IntFallback(n));
      } else if (d->kind == Kind::Float) {
        const float v = engine::Prefs::GetFloat(key, d->floatDefault);
        if (d->InRange(v)) continue;
        held = std::to_string(v);
        reads = std::to_string(d->FloatRead(v));
      } else {
        continue;
      }
      lines.push_back("Setting " + key + " holds " + held + ", outside " + d->RangeText() +
                      "; it reads as " + reads);
    }
  }
  return lines;
}

void LogOutOfRange() {
  for (const std::string& line : OutOfRange()) engine::Log::Error(line);
}

}  // namespace settings
