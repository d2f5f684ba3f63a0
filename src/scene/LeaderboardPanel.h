#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace brisquel {

class GameServicesManager;

/// The game-services provider's leaderboard view: the local profile with its best score and the
/// server's best scores when there is a server. Opened over the main menu; its back button and
/// the back key return there.
class LeaderboardView : public engine::Component {
 public:
  static constexpr std::size_t kRows = 8;

  GameServicesManager* services = nullptr;
  engine::GameObject* panelMain = nullptr;
  engine::Text* profileName = nullptr;
  engine::Text* profileScore = nullptr;
  std::array<engine::GameObject*, kRows> rows{};

  /// Shows the panel in place of the main menu.
  void Open();
  void Close();
  /// Puts the profile's and the server's scores on the panel.
  void Refresh();

  void OnEnable() override;
  void Update() override;

 private:
  bool fromMain = false;
};

/// The snapshot's `leaderboard` and `clipboard`.
void ServicesSnapshot(const engine::Scene& scene, nlohmann::json& j);

}  // namespace brisquel
