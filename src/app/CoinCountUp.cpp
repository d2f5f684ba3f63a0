/*
 * Adds a placed person's award to the shared coin balance at once and lets the display catch up
 * later. HomePersonPlaced keeps the old balance in oldCoins, WinnerShown raises
 * UIManager::animateCoins, and Update then steps oldCoins towards GameManager::coins frame by
 * frame. That flag also decides whether the component asks for frames at all.
 */
#include "app/CoinCountUp.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "rules/MatchEvents.h"
#include "rules/SaturatingAdd.h"
#include "settings/Settings.h"

namespace brisquel {

void CoinCountUp::Start() {
  if (!gManager) gManager = gameObject().GetComponent<GameManager>();
}

GameManager* CoinCountUp::Game() const {
  return gManager ? gManager : GameManager::instance;
}

void CoinCountUp::OnEnable() {
  MatchEvents::onHomePersonPlaced += Bind<&CoinCountUp::HomePersonPlaced>(this);
  MatchEvents::onWinnerShown += Bind<&CoinCountUp::WinnerShown>(this);
  MatchEvents::onWinnersReset += Bind<&CoinCountUp::WinnersReset>(this);
}

void CoinCountUp::OnDisable() {
  MatchEvents::onHomePersonPlaced -= Bind<&CoinCountUp::HomePersonPlaced>(this);
  MatchEvents::onWinnerShown -= Bind<&CoinCountUp::WinnerShown>(this);
  MatchEvents::onWinnersReset -= Bind<&CoinCountUp::WinnersReset>(this);
  // Ends a count that is still running and shows the full balance, so no partial sum stays on
  // screen.
  UIManager::animateCoins = false;
  if (GameManager* game = Game()) game->UpdateUIValues(GameManager::coins);
}

void CoinCountUp::HomePersonPlaced(int place, int award) {
  // Taken before the award is added, or there would be no difference left to count.
  oldCoins = GameManager::coins;
  // Nothing was earned below third place, so nothing counts up and nothing is stored.
  if (place < 1 || place > 3) return;
  GameManager::coins = SaturatingAdd(GameManager::coins, award);
  // Stored at once, so the award stays even if the match is then left.
  settings::kCoins.Set(GameManager::coins);
  engine::Prefs::Save();
}

void CoinCountUp::WinnerShown() {
  UIManager::animateCoins = true;
}

void CoinCountUp::WinnersReset() {
  oldCoins = GameManager::coins;
}

bool CoinCountUp::NeedsFrames() const {
  return UIManager::animateCoins;
}

void CoinCountUp::Update() {
  if (!UIManager::animateCoins) return;
  GameManager* game = Game();
  // From 100 to 103 the display shows 101, 102 and 103 on three frames; the fourth plays the sound
  // and clears the flag.
  if (oldCoins < GameManager::coins) {
    oldCoins += 1;
    if (game) game->UpdateUIValues(oldCoins);
    return;
  }
  if (game && game->audioManager) game->audioManager->Play(AudioManager::SOUND_COINS_PURCHASED);
  UIManager::animateCoins = false;
}

}  // namespace brisquel
