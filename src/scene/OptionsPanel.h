#pragma once

#include <nlohmann/json.hpp>

namespace brisquel {

class GameManager;
class UIManager;

/// The options panel's part of the snapshot: `safe`, `rollThree`, `autoMove`, `shapes` and
/// `reducedMotion` (the toggles as they stand), `rules` (the rule-set slider), `musicVolume` and
/// `sfxVolume` (the two sliders), `flag` (the flag's sprite path, empty when it has none) and
/// `privacyShown` (the privacy-policy button is set to show; it shows while the panel does).
nlohmann::json OptionsSnapshot(const UIManager* ui);

/// The music source's volume now, 0 to 1 (0 when there is no music source).
double MusicSourceVolume(const GameManager* game);

}  // namespace brisquel
