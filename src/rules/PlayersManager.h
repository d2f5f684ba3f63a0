#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "rules/MatchDecision.h"
#include "rules/MatchSettings.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class InputField;
class Toggle;
}  // namespace engine

namespace brisquel {

class Player;
class Pin;

/// The match director: holds the four seats and their sixteen pins for everyone, loads each
/// seat's configuration (on or off, person or CPU, name, avatar) into the players panel, starts a
/// match with the seats that are on, and hands the die from seat to seat on every switch-player
/// event until one seat in play is left unfinished. On the central application object for the
/// whole run.
class PlayersManager : public engine::Component {
 public:
  static inline std::array<Player*, 4> allPlayers{};
  static inline std::array<Pin*, 16> allPins{};
  static inline std::vector<int> activePlayers;
  static inline int ACTIVE_PLAYER = 1;
  static inline int CURRENT_GAME_MODE = 0;
  static inline int& AUTO_MOVE = MatchSettings::AUTO_MOVE;
  static inline bool& FLASH_SPEED_ON = MatchSettings::FLASH_SPEED_ON;
  static inline bool LOAD_FLASH_VIDEO = false;
  static inline bool soundReady = false;
  static inline bool firstDiceTouched = false;

  /// Per seat (index = seat id − 1): its default avatar and default name.
  struct SeatConfig {
    int defaultAvatar;
    const char* defaultName;
  };
  static constexpr std::array<SeatConfig, 4> kSeats = {{
      {1, "Player One"},
      {18, "Player Two"},
      {19, "Player Three"},
      {20, "Player Four"},
  }};
  static constexpr const char* kRobotName = "AI Robot";
  /// Avatars above this number are robots: their seats are played by the CPU.
  static constexpr int kLastPersonAvatar = 16;
  static constexpr float kCpuStartWait = 0.75f;

  Player* player1 = nullptr;
  Player* player2 = nullptr;
  Player* player3 = nullptr;
  Player* player4 = nullptr;
  engine::InputField* playerOneName = nullptr;
  engine::InputField* playerTwoName = nullptr;
  engine::InputField* playerThreeName = nullptr;
  engine::InputField* playerFourName = nullptr;
  engine::Toggle* playerOneToggle = nullptr;
  engine::Toggle* playerTwoToggle = nullptr;
  engine::Toggle* playerThreeToggle = nullptr;
  engine::Toggle* playerFourToggle = nullptr;
  engine::Button* buttonAvatar1Mode = nullptr;
  engine::Button* buttonAvatar2Mode = nullptr;
  engine::Button* buttonAvatar3Mode = nullptr;
  engine::Button* buttonAvatar4Mode = nullptr;
  engine::Image* imageAvatar1 = nullptr;
  engine::Image* imageAvatar2 = nullptr;
  engine::Image* imageAvatar3 = nullptr;
  engine::Image* imageAvatar4 = nullptr;
  std::string defaultPlayerOneName;
  std::string defaultPlayerTwoName;
  std::string defaultPlayerThreeName;
  std::string defaultPlayerFourName;
  int selectedAvatar = 0;
  std::array<engine::GameObject*, 4> avatars{};
  /// Each seat's start field, in board units.
  std::array<engine::Vec2, 4> homeFields{};
  /// The avatar image on each pin, seat-major (p1PinAvatar1 … p4PinAvatar4).
  std::array<engine::Image*, 16> pinAvatars{};
  /// The effects source the match's sounds play on; pins wait on it for a field's hit to end.
  engine::AudioSource* sfxAudio = nullptr;
  float pauseSwitch = kCpuStartWait;
  /// Hears the decisions people make in a match (the match journal); empty when none listens.
  MatchDecisionObserver onDecision;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void LoadMode();
  void SetMode();
  void SaveNames();
  void SetPlayers();
  int CalculateFinishedCount() const;
  bool LoadFlashVideo();
  void SetPinAvatars(int playerId);
  void ClearPinAvatars();
  void ReportDecision(const MatchDecision& decision) const {
    if (onDecision) onDecision(decision);
  }

  void TriggerSwitchPlayer(int next);
  void TriggerGameStart();
  void TriggerGameLeaved();
  void TriggerFlashSpeedOff();

  Player* Seat(int playerId) const;
  /// The per-seat fields above, index = seat id − 1.
  std::array<engine::InputField*, 4> NameFields() const {
    return {playerOneName, playerTwoName, playerThreeName, playerFourName};
  }
  std::array<engine::Toggle*, 4> Toggles() const {
    return {playerOneToggle, playerTwoToggle, playerThreeToggle, playerFourToggle};
  }
  std::array<engine::Button*, 4> AvatarButtons() const {
    return {buttonAvatar1Mode, buttonAvatar2Mode, buttonAvatar3Mode, buttonAvatar4Mode};
  }
  std::array<engine::Image*, 4> AvatarImages() const {
    return {imageAvatar1, imageAvatar2, imageAvatar3, imageAvatar4};
  }
  std::array<std::string*, 4> DefaultNames() {
    return {&defaultPlayerOneName, &defaultPlayerTwoName, &defaultPlayerThreeName,
            &defaultPlayerFourName};
  }

  static void ResetStatics() {
    allPlayers.fill(nullptr);
    allPins.fill(nullptr);
    activePlayers.clear();
    ACTIVE_PLAYER = 1;
    CURRENT_GAME_MODE = 0;
    AUTO_MOVE = 0;
    FLASH_SPEED_ON = false;
    LOAD_FLASH_VIDEO = false;
    soundReady = false;
    firstDiceTouched = false;
  }

 private:
  engine::Step Player1PlayDelayed() { return PlayDelayed(1); }
  engine::Step Player2PlayDelayed() { return PlayDelayed(2); }
  engine::Step Player3PlayDelayed() { return PlayDelayed(3); }
  engine::Step Player4PlayDelayed() { return PlayDelayed(4); }
  engine::Step PlayDelayed(int playerId);
  void OfferFlashVideo();
};

}  // namespace brisquel
