/*
 * Turns finishing places into coins, badges and the winner display. SetPlayerPlace handles a seat
 * that finishes: for a person on the home seat it works out the award and announces it through
 * MatchEvents, then it shows the badge for any seat. SetWinner fills the winner panel and
 * ShowWinner reveals it, so SetWinner belongs first. ResetWinners hides both again and is called
 * by `PlayersManager::SetPlayers` for each new match.
 */
#include "rules/WinnerManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/MatchEvents.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"

namespace brisquel {

namespace {
// The place badges' medals, by place.
constexpr const char* kPlacesPath = "Sprites/Places/";
// One row per seat, as red, green, blue and alpha from 0 to 255; Awake scales them to the 0 to 1
// range.
constexpr int kColors[4][4] = {
    {29, 79, 158, 255}, {209, 58, 57, 255}, {57, 170, 63, 255}, {255, 207, 73, 255}};
}  // namespace

void WinnerManager::Awake() {
  for (std::size_t i = 0; i < playerColors.size(); ++i) {
    playerColors[i] = {
        static_cast<float>(kColors[i][0]) / 255.0f, static_cast<float>(kColors[i][1]) / 255.0f,
        static_cast<float>(kColors[i][2]) / 255.0f, static_cast<float>(kColors[i][3]) / 255.0f};
  }
}

// Depends on the seat count in `CURRENT_GAME_MODE`: second place pays 50 with three or four seats
// but 0 with two, and third pays 20 only with four. First place also raises `onWinAwarded`, so
// call this once per finish and not as a mere query.
int WinnerManager::CalculateAward(int place) {
  int seats = PlayersManager::CURRENT_GAME_MODE;
  if (place == 1) {
    MatchEvents::onWinAwarded.Raise();
    return 100;
  }
  if (place == 2 && (seats == 3 || seats == 4)) return 50;
  if (place == 3 && seats == 4) return 20;
  return 0;
}

void WinnerManager::SetPlayerPlace(int playerId, int place, bool homePlayer, bool isCPU) {
  if (homePlayer && !isCPU) {
    // Nothing is earned outside the first three places.
    int award = place >= 1 && place <= 3 ? CalculateAward(place) : 0;
    MatchEvents::onHomePersonPlaced.Raise(place, award);
    // Seats that are off have `isCPu` false as well, so the active check is what keeps them out of
    // the count. A win or loss is logged only when the home person played against CPU seats alone.
    int persons = 0;
    for (Player* p : PlayersManager::allPlayers) {
      if (p && p->gameObject().activeInHierarchy() && !p->isCPu) ++persons;
    }
    if (persons == 1) {
      if (place == 1)
        MatchEvents::onLogEvent.Raise("HOME_PLAYER_WIN");
      else if (place >= 2 && place <= 4)
        MatchEvents::onLogEvent.Raise("HOME_PLAYER_LOSE");
    }
  }
  // Guards the array indexing below; the home person's report above has already gone out by then.
  if (playerId < 1 || playerId > 4 || place < 1 || place > 4) return;
  auto seat = static_cast<std::size_t>(playerId - 1);
  if (engine::Text* text = BadgeTexts()[seat]) text->text = std::to_string(place);
  if (engine::GameObject* badge = Badges()[seat]) {
    if (auto* medal = badge->GetComponent<engine::Image>()) {
      medal->sprite = engine::Resources::LoadSprite(kPlacesPath + std::to_string(place));
      medal->SetAllDirty();
    }
    badge->SetActive(true);
  }
}

void WinnerManager::SetWinner(const engine::Text* winnerNameText, int id, bool homePlayer) {
  std::string name = winnerNameText ? winnerNameText->text : std::string();
  if (winnerNameTrophy) winnerNameTrophy->text = name;
  if (winnerNameCrown) winnerNameCrown->text = name;
  // With an id outside 1 to 4 the names still change but the colours stay as they were.
  if (id >= 1 && id <= 4) {
    engine::Color c = playerColors[static_cast<std::size_t>(id - 1)];
    if (winnerPlaceTrophy) winnerPlaceTrophy->color = c;
    if (winnerPlaceCrown) winnerPlaceCrown->color = c;
    if (ribbonTrophy) ribbonTrophy->color = c;
    if (ribbonCrown) ribbonCrown->color = c;
  }
  // The crown needs both the home seat taking part and that seat winning; otherwise the trophy
  // shows, never both.
  bool crown = youActive && homePlayer;
  if (imageTrophy) imageTrophy->SetActive(!crown);
  if (imageCrown) imageCrown->SetActive(crown);
}

void WinnerManager::ShowWinner() {
  if (winner) winner->SetActive(true);
  MatchEvents::onWinnerShown.Raise();
}

void WinnerManager::ResetWinners() {
  // A match in which the local person earns nothing shows the balance as it is.
  MatchEvents::onWinnersReset.Raise();
  for (engine::GameObject* badge : Badges()) {
    if (badge) badge->SetActive(false);
  }
  if (winner) winner->SetActive(false);
}

}  // namespace brisquel
