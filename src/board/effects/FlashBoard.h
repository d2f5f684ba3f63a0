#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class Image;
}

namespace brisquel {

class Player;

/// The lightning over a CPU seat's side of the board while flash speed is on: a bolt that grows
/// in when flash speed starts and then stays as the `flash` picture, and fades out when it ends.
/// One per seat; listens to the flash-speed events while active. The image takes the board's
/// orientation itself, so it must not sit under the turning board.
class FlashBoard : public engine::Component {
 public:
  static constexpr int kSwitchingOn = 0;
  static constexpr int kSwitchingOff = 1;

  /// The seat; reads IsPlayerCpu() and PLAYER_FINISHED.
  Player* player = nullptr;
  int DIRECTION = kSwitchingOn;
  engine::Image* flashSprite = nullptr;
  /// The picture that stays while flash speed is on.
  engine::Handle<engine::Sprite> flash;
  /// The bolt, index 0 the full one.
  std::array<engine::Handle<engine::Sprite>, 9> frames{};
  /// Seconds per frame.
  float delay = 0.08f;

  void OnEnable() override;
  void OnDisable() override;

  void OnFlashSpeedOn();
  void OnFlashSpeedOff();

 private:
  void Flash(int direction);
  engine::Step Lightning();
  void Show(const engine::Handle<engine::Sprite>& sprite);
  void ClearImage();
};

}  // namespace brisquel
