#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class Image;
}

namespace brisquel {

class AdsManager;
class GameServicesManager;
class RemoteServicesManager;
class SoundPlayer;

/// What the layers under the application see of its central object (`GameManager`): the service
/// components it carries, its sound player, the rate panel and counter, the match screen's
/// background, and the process-wide values it shares with the shop and the services. The shop,
/// the board, the services, the languages and the screen adaptation reach the running central
/// object through `Instance` and know nothing above it.
class CentralObject : public engine::Component {
 public:
  /// 0 = sound on, 1 = muted (stored with the same coding under "SoundState").
  static inline int soundOn = 1;
  static inline int coins = 0;
  static inline int EQU_MODE = 0;

  RemoteServicesManager* remoteServicesManager = nullptr;
  AdsManager* adsManager = nullptr;
  GameServicesManager* servicesManager = nullptr;
  engine::GameObject* panelRateStart = nullptr;
  /// The rate prompt's custom event counter, loaded from "RateCounter".
  int rateCounter = 0;

  GameServicesManager* GetGameServices() const { return servicesManager; }
  RemoteServicesManager* GetRemoteServices() const { return remoteServicesManager; }
  AdsManager* GetAdsManager() const { return adsManager; }
  void SetGameServices(GameServicesManager* services) { servicesManager = services; }
  void SetAdsManager(AdsManager* ads) { adsManager = ads; }

  /// The audio component that plays the game's sounds, or none.
  virtual SoundPlayer* Sounds() const = 0;
  /// The button that offers flash speed for a video, or none.
  virtual engine::GameObject* FlashVideoButton() const = 0;
  /// The background of the match screen while it is shown, or none.
  virtual const engine::Image* MatchBackground() const = 0;
  /// Stops the music where it is (true) or plays it on from there (false).
  virtual void PauseBackgroundMusic(bool pause) = 0;

  /// The running central object, or none.
  static CentralObject* Instance() { return instanceOf ? instanceOf() : nullptr; }

 protected:
  /// Set by the application when its central object type is first made: how to find the
  /// running one.
  static inline CentralObject* (*instanceOf)() = nullptr;
};

}  // namespace brisquel
