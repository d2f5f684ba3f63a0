#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "rules/MatchSettings.h"

namespace engine {
class Text;
class Image;
class Slider;
}  // namespace engine

namespace brisquel {

class GameManager;
class EquipmentManager;

/// Switches the interface's panels, remembers where some were opened from, pauses the board while
/// a question or the shop opened from a match covers it, keeps the coin counters up to date,
/// toggles the sound and tracks which seats are switched on. Lives on the interface canvas, found
/// by its tag "UIManager".
class UIManager : public engine::Component {
 public:
  static inline bool gameQuit = false;
  /// The seats switched on; the match reads them as `MatchSettings::enabledPlayers`.
  static inline std::array<bool, 4>& enabledPlayers = MatchSettings::enabledPlayers;
  static inline int enabledPlayersCount = 4;
  static inline bool animateCoins = false;

  engine::GameObject* panelMain = nullptr;
  engine::GameObject* panelPlayers = nullptr;
  engine::GameObject* panelGame = nullptr;
  engine::GameObject* panelLeave = nullptr;
  engine::GameObject* panelConfirmQuit = nullptr;
  engine::GameObject* panelOptions = nullptr;
  engine::GameObject* panelInfo = nullptr;
  engine::GameObject* panelFlags = nullptr;
  engine::GameObject* panelEquipment = nullptr;
  engine::GameObject* panelAvatars = nullptr;
  engine::GameObject* panelLocalStats = nullptr;
  engine::GameObject* panelRateStart = nullptr;
  engine::GameObject* mainButtonsHolder = nullptr;

  engine::Text* textCoinsStart = nullptr;
  engine::Text* textCoinsInfo = nullptr;
  engine::Text* textCoinsEquipment = nullptr;
  engine::Text* textCoinsPlayers = nullptr;
  engine::Text* textCoinsStats = nullptr;
  engine::Text* textCoinsGame = nullptr;
  engine::Text* textCoinsFlags = nullptr;
  engine::Text* textCoinsOptions = nullptr;
  engine::Text* textCoinsAvatars = nullptr;

  int infoScreenFrom = 0;
  int statsScreenFrom = 0;
  int equipmentScreenFrom = 0;

  engine::GameObject* buttonFlashVideo = nullptr;
  engine::Image* buttonSoundGame = nullptr;
  engine::GameObject* playButton = nullptr;
  engine::GameObject* inGameBackButton = nullptr;
  engine::Slider* musicVolume = nullptr;
  engine::Slider* sfxVolume = nullptr;

  GameManager* gManager = nullptr;
  EquipmentManager* equManager = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Navigation.
  void Play();
  void BackFromPlayers();
  void Options();
  void BackFromOptions();
  void Info(int from);
  void BackFromInfo();
  void LocalStats(int from);
  void BackFromLocalStats();
  void Equipment(int from);
  void BackFromEquipment();
  void Flags();
  void BackFromPanelFlags();
  void ShowPanelAvatars(int forPlayer);
  void BackFromAvatars();
  void RateUsStart();
  void BackFromRateStart();
  void Stats();

  // Match and app flow.
  void LeaveGame();
  void LeavedGame();
  void CancelLeaveGame();
  void ShowMenu();
  void PlayAgainClicked();
  /// What "play again" does before it sets the seats up: the players panel, no winners.
  void BackToPlayersPanel();
  void FlashSpeedClicked();
  void Quit();
  void QuitConfirmed();
  void QuitCanceled();

  void Sound();
  void PlayerOneEnabledChanged(bool on) { SeatToggled(1, on); }
  void PlayerTwoEnabledChanged(bool on) { SeatToggled(2, on); }
  void PlayerThreeEnabledChanged(bool on) { SeatToggled(3, on); }
  void PlayerFourEnabledChanged(bool on) { SeatToggled(4, on); }
  void UpdateUIValues(int coins);

  void ShowPanelMain(bool show) { Show(panelMain, show); }
  void ShowPanelPlayers(bool show) { Show(panelPlayers, show); }
  void ShowPanelConfirmQuit(bool show) { Show(panelConfirmQuit, show); }
  void ShowPanelEquipment(bool show) { Show(panelEquipment, show); }
  void ShowPanelInfo(bool show) { Show(panelInfo, show); }
  void ShowPanelFlags(bool show) { Show(panelFlags, show); }
  void ShowPanelLocalStats(bool show) { Show(panelLocalStats, show); }
  void ShowPanelGame(bool show);
  void ReleaseMemory();
  void OnGameEnd();

  static void ResetStatics() {
    gameQuit = false;
    enabledPlayers.fill(false);
    enabledPlayersCount = 4;
    animateCoins = false;
  }

 private:
  static void Show(engine::GameObject* panel, bool show) {
    if (panel) panel->SetActive(show);
  }
  static bool Shown(const engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }
  void SeatToggled(int seat, bool on);
};

}  // namespace brisquel
