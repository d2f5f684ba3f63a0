#pragma once

#include <nlohmann/json.hpp>

#include "engine/Scene.h"

namespace brisquel {

/// The game's state as one JSON object, for scripts, tests and diagnostics.
nlohmann::json Snapshot(const engine::Scene& scene);
/// Adds `rulesTextParts` (SnapshotLocalization.cpp).
void LocalizationSnapshot(nlohmann::json& j);
/// Adds `resumeOffered` (SnapshotResume.cpp).
void ResumeSnapshot(const engine::Scene& scene, nlohmann::json& j);

}  // namespace brisquel
