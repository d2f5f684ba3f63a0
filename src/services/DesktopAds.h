#pragma once

#include <optional>
#include <string>

#include "services/AdsProvider.h"

namespace brisquel {

/// Rewarded videos on a desktop, with no network and no advertising: a "video" is a few seconds
/// of the game's own pictures, played on a screen of the scene (the game's VideoScreen). It
/// loads after a short delay, counts down while it plays and grants its reward when the
/// countdown ends; closing it earlier forfeits the reward, and its link counts as a click. Times
/// follow the unscaled clock, so a frozen board (time scale 0) does not stop a video. Loads and
/// displays can be made to fail from the configuration file.
class DesktopAds final : public AdsProvider {
 public:
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorCannotDisplay = 2;
  static constexpr int kErrorNoScreen = 3;
  static constexpr const char* kRewardLabel = "reward";

  struct Settings {
    double loadDelaySeconds = 2.0;
    double videoSeconds = 5.0;
    bool failLoad = false;
    bool failDisplay = false;
    /// Opened by the video's link; empty opens nothing. Only http and https addresses.
    std::string linkUrl;

    /// From the "ads." entries; a link that is not an http or https address costs one error
    /// line and opens nothing.
    static Settings FromConfig(const engine::Config& config);
  };

  /// Where the video plays: opened when a video starts, closed when it ends.
  class Screen {
   public:
    virtual ~Screen() = default;
    virtual void OpenVideo() = 0;
    virtual void CloseVideo() = 0;
  };

  explicit DesktopAds(Settings settings) : settings(std::move(settings)) {}
  ~DesktopAds() override;

  /// The scene's screen; without one a show fails to display. A video playing on a screen that
  /// goes away is closed.
  void AttachScreen(Screen* screen);
  void DetachScreen(Screen* screen);

  bool Loading() const { return loadDue.has_value(); }
  bool Playing() const { return playing; }
  /// Seconds of the countdown left, 0 once the reward is earned.
  double SecondsLeft() const;
  /// How much of the video has played, 0 to 1.
  double Progress() const;
  bool RewardEarned() const { return rewarded; }
  const Settings& GetSettings() const { return settings; }

  /// The video's close button: ends it, with its reward only when the countdown has ended.
  void Close();
  /// The video's link.
  void Click();

  void Tick() override;
  bool Busy() const override { return loadDue.has_value() || (playing && !rewarded); }
  const char* Name() const override { return "desktop"; }

 private:
  void Restart() override;
  void StartLoad(const std::string& adUnitId) override;
  bool Ready(const std::string& adUnitId) const override;
  void StartShow(const std::string& adUnitId) override;
  void EndVideo();

  Settings settings;
  Screen* screen = nullptr;
  std::string adUnit;
  std::optional<double> loadDue;
  bool loaded = false;
  bool playing = false;
  bool rewarded = false;
  double playStart = 0.0;
};

}  // namespace brisquel
