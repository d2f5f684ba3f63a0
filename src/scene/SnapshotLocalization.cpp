/*
 * Copies the static count of rules text parts into the snapshot.
 */
#include "localization/Localization.h"
#include "scene/Snapshot.h"

namespace brisquel {

void LocalizationSnapshot(nlohmann::json& j) {
  j["rulesTextParts"] = Localization::rulesTextParts;
}

}  // namespace brisquel
