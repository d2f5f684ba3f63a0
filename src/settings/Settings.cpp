#include "settings/Settings.h"

namespace settings {

const Declaration* Find(std::string_view key) {
  for (const Declaration* declaration : kAll)
    if (declaration->Declares(key)) return declaration;
  return nullptr;
}

std::string Listing() {
  std::string text = "key\ttype\tdefault\tfirst run\tdescription\n";
  for (const Declaration* d : kAll) {
    std::string firstRun = d->FirstRunText();
    text += d->Name() + "\t" + d->TypeName() + "\t" + d->DefaultText() + "\t" +
            (firstRun.empty() ? "-" : firstRun) + "\t" + d->description + "\n";
  }
  return text;
}

}  // namespace settings
