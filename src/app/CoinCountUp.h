#pragma once

#include "engine/Component.h"

namespace brisquel {

class GameManager;

/// The coin balance's side of a match: pays and stores the local person's award the moment the
/// seat takes its place, and counts the coins up on screen, one a frame, when the winner panel
/// opens. On the central application object for the whole run, beside `WinnerManager`.
class CoinCountUp : public engine::Component {
 public:
  /// Where the on-screen count-up starts: the balance before the match's award.
  int oldCoins = 0;
  GameManager* gManager = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool NeedsFrames() const override;

  void HomePersonPlaced(int place, int award);
  void WinnerShown();
  void WinnersReset();

 private:
  GameManager* Game() const;
};

}  // namespace brisquel
