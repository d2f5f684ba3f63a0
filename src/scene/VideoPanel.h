#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "services/DesktopAds.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brisquel {

class AdsManager;
class GameManager;

/// The screen the desktop provider plays its video on: a full-screen page of the game's own
/// pictures with a countdown ring, a close button and a link. It sits on an object that is
/// always active (the page itself is hidden until a video starts), so that it is there for the
/// provider from the first frame. The music pauses while a video plays, as it does when a
/// platform's video covers the game.
class VideoScreen : public engine::Component, public DesktopAds::Screen {
 public:
  AdsManager* ads = nullptr;
  GameManager* gManager = nullptr;
  engine::GameObject* page = nullptr;
  /// The ring empties as the countdown runs; the seconds left in its middle.
  engine::Image* ring = nullptr;
  engine::Text* countdown = nullptr;
  /// Shown in the ring once the reward is earned.
  engine::GameObject* rewarded = nullptr;
  engine::Image* progress = nullptr;
  engine::Text* linkCaption = nullptr;
  /// The pictures, one after another while the video plays; the last one stays at the end.
  std::array<engine::GameObject*, 3> slides{};
  /// The prize on the last picture: the flash-speed bolt or the shop's bag.
  engine::Image* prize = nullptr;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  // The provider keeps the frames coming while the countdown runs.
  VideoScreen() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return false; }

  void OpenVideo() override;
  void CloseVideo() override;
  /// The close button; before the countdown ends it forfeits the reward.
  void CloseClicked();
  void LinkClicked();

  DesktopAds* Provider() const { return provider; }

 private:
  void Show(double progressNow, double secondsLeft, bool earned);

  DesktopAds* provider = nullptr;
};

/// The ads debugger: the rewarded slot's state, refreshed while its panel is shown.
class AdsDebuggerView : public engine::Component {
 public:
  AdsManager* ads = nullptr;
  engine::Text* text = nullptr;

  void OnEnable() override;
  AdsDebuggerView() { TellsNeedsFrames(false); }
  void Update() override;
  bool NeedsFrames() const override { return false; }
  void Refresh();
};

/// The rewarded slot for snapshots: `ready`, `awardType`, `speedOn`, `requests` (load requests
/// so far), `showing`, `state`, `retries`; null when the scene has no ads component.
nlohmann::json AdsSnapshot(const engine::Scene& scene);

}  // namespace brisquel
