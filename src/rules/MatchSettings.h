#pragma once

#include <array>

namespace brisquel {

/// What the match is told by the layers above it: the rule set, the seats switched on, the CPU
/// strength, the automatic move and flash speed. The match reads them at every decision, so a
/// change shows at the next one. The owners above keep the names every Part reads
/// (`GameManager::GAME_MODE`, `UIManager::enabledPlayers`, `Player::AI_CONTROL`,
/// `PlayersManager::AUTO_MOVE`, `PlayersManager::FLASH_SPEED_ON`); each is this value.
struct MatchSettings {
  /// The rule set, 1 to 3.
  static inline int GAME_MODE = 1;
  /// Whether each seat is switched on, by seat id − 1; set up by the match from the players panel.
  static inline std::array<bool, 4> enabledPlayers{};
  /// The period of the CPU strength rule: every AI_CONTROL-th six of a CPU seat is replaced.
  static inline int AI_CONTROL = 3;
  /// 1: a person's only movable pin moves by itself.
  static inline int AUTO_MOVE = 0;
  /// The CPU seats play without waits until the home seat parks a pin or the match ends.
  static inline bool FLASH_SPEED_ON = false;
};

}  // namespace brisquel
