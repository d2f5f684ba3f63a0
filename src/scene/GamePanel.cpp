#include "scene/Panels.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/CoinCountUp.h"
#include "app/GameManager.h"
#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "app/WinnerHelper.h"
#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/FireWorks.h"
#include "board/effects/FlashAnimator.h"
#include "engine/anim/Animator.h"
#include "localization/UiText.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/BoardScene.h"
#include "scene/DiceReportView.h"
#include "scene/PanelChrome.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using namespace scenekit;

namespace {

constexpr engine::Vec2 kWinnerSize{440, 620};
constexpr engine::Vec2 kRowSize{290, 46};
constexpr float kRowStep = 50.0f;
constexpr float kListHeight = 4 * kRowStep;

/// The standings on the winner panel: every seat of the match in the order of its place, with
/// its avatar and name, and the coins the home seat earned. Filled each time the panel opens,
/// when every seat has its place and before the coins count up.
class WinnerStandings : public engine::Component {
 public:
  struct Row {
    engine::GameObject* row = nullptr;
    engine::Image* badge = nullptr;
    engine::Image* avatar = nullptr;
    engine::Text* name = nullptr;
  };
  std::array<Row, 4> rows{};
  engine::Text* coinsEarned = nullptr;
  CoinCountUp* coinCount = nullptr;

  void OnEnable() override {
    std::vector<const Player*> seats;
    for (const Player* p : PlayersManager::allPlayers) {
      if (p && p->gameObject().activeInHierarchy() && p->PLACE >= 1 && p->PLACE <= 4)
        seats.push_back(p);
    }
    std::stable_sort(seats.begin(), seats.end(),
                     [](const Player* a, const Player* b) { return a->PLACE < b->PLACE; });
    // The rows in use sit in the middle of the list.
    float top = kListHeight / 2 + kRowStep * (static_cast<float>(seats.size()) - 1) / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& r = rows[i];
      if (!r.row) continue;
      r.row->SetActive(i < seats.size());
      if (i >= seats.size()) continue;
      engine::RectTransform::Of(*r.row).anchoredPosition.y = top - kRowStep * static_cast<float>(i);
      const Player& p = *seats[i];
      r.badge->sprite = engine::Resources::LoadSprite("Sprites/Places/" + std::to_string(p.PLACE));
      r.badge->SetAllDirty();
      r.avatar->sprite = p.avatarGame ? p.avatarGame->sprite : nullptr;
      r.avatar->SetAllDirty();
      r.name->text = p.playerName ? p.playerName->text : std::string();
    }
    // The count-up starts from the balance before the award, so the difference is what the
    // match paid.
    int earned = coinCount ? std::max(0, GameManager::coins - coinCount->oldCoins) : 0;
    if (coinsEarned) coinsEarned->text = "+" + std::to_string(earned);
  }
};

void BuildStandings(engine::GameObject& winner, WinnerStandings& standings) {
  engine::GameObject& list = winner.CreateChild("standings");
  Rect(list, {kWinnerSize.x / 2, 290}, {kRowSize.x, kListHeight});
  for (std::size_t i = 0; i < standings.rows.size(); ++i) {
    engine::GameObject& row = list.CreateChild("standing" + std::to_string(i + 1));
    Rect(row, {kRowSize.x / 2, kListHeight - kRowStep * (static_cast<float>(i) + 0.5f)}, kRowSize);
    auto& stripe = AddImage(row, "", {0.16f, 0.2f, 0.36f, i % 2 == 0 ? 0.08f : 0.0f});
    stripe.raycastTarget = false;
    auto& r = standings.rows[i];
    r.row = &row;
    engine::GameObject& badge = row.CreateChild("placeBadge");
    Rect(badge, {22, kRowSize.y / 2}, {40, 40});
    r.badge = &AddImage(badge, "Sprites/Places/" + std::to_string(i + 1), kWhite);
    r.badge->raycastTarget = false;
    engine::GameObject& avatar = row.CreateChild("placeAvatar");
    Rect(avatar, {68, kRowSize.y / 2}, {40, 40});
    r.avatar = &AddImage(avatar, "", kWhite);
    r.avatar->raycastTarget = false;
    r.avatar->preserveAspect = true;
    r.name = &TextAt(row, "placeName", {190, kRowSize.y / 2}, {196, 40}, "", 24, kInk);
    r.name->alignment = engine::Text::Alignment::MiddleLeft;
    r.name->wrap = false;
    Fit(*r.name, 12);
  }
}

void BuildCoinsEarned(engine::GameObject& winner, WinnerStandings& standings) {
  engine::GameObject& earned = winner.CreateChild("coinsEarned");
  Rect(earned, {kWinnerSize.x / 2, 146}, {368, 44});
  engine::Text& caption =
      TextAt(earned, "coinsCaption", {110, 22}, {210, 40}, "Coins earned", 24, kInk);
  caption.alignment = engine::Text::Alignment::MiddleRight;
  caption.wrap = false;
  Fit(caption, 12);
  UiText::Mark(caption, "winner.coins");
  engine::GameObject& coin = earned.CreateChild("coin");
  Rect(coin, {240, 22}, {36, 36});
  AddImage(coin, "Sprites/coin", kWhite).raycastTarget = false;
  standings.coinsEarned = &TextAt(earned, "coinsValue", {318, 22}, {100, 40}, "+0", 28, kInk);
  standings.coinsEarned->alignment = engine::Text::Alignment::MiddleLeft;
  standings.coinsEarned->fontStyle = engine::Text::FontStyle::Bold;
  standings.coinsEarned->wrap = false;
  Fit(*standings.coinsEarned, 12);
}

void BuildWinnerPanel(engine::GameObject& panelGame, UIManager& ui, WinnerManager& winners) {
  engine::GameObject& overlay = panelGame.CreateChild("panelOverlay");
  Stretch(overlay);
  AddImage(overlay, "", {0, 0, 0, 0.6f});
  overlay.SetActive(false);

  engine::GameObject& winner = panelGame.CreateChild("winner");
  Rect(winner, {240, 410}, kWinnerSize);
  AddImage(winner, "Sprites/dialog", kWhite).type = engine::Image::Type::Sliced;
  auto& helper = winner.AddComponent<WinnerHelper>();
  helper.uiManager = &ui;
  helper.panelOverlay = &overlay;
  winners.winner = &winner;

  // Behind the trophy; FireWorks shows it as the display opens.
  constexpr engine::Vec2 kCup{kWinnerSize.x / 2, 515};
  engine::GameObject& fireWorks = winner.CreateChild("fireWorks");
  Rect(fireWorks, kCup, {300, 300});
  AddImage(fireWorks, "Sprites/Fireworks/1").raycastTarget = false;
  AddFireworksStates(fireWorks.AddComponent<engine::Animator>());
  fireWorks.SetActive(false);

  // Two variants: the crown for the home seat, the trophy for anyone else. Each names the winner
  // on a ribbon in the winner's colour under the picture, with the place beside it.
  for (bool crown : {false, true}) {
    engine::GameObject& variant = winner.CreateChild(crown ? "imageCrown" : "imageTrophy");
    Rect(variant, kCup, {120, 120});
    AddImage(variant, crown ? "Sprites/crown" : "Sprites/trophy").raycastTarget = false;
    engine::GameObject& ribbon = variant.CreateChild(crown ? "ribbonCrown" : "ribbonTrophy");
    Rect(ribbon, {60, -34}, {360, 50});
    auto& ribbonImage = AddImage(ribbon, "");
    ribbonImage.raycastTarget = false;
    auto& place = TextAt(variant, crown ? "winnerPlaceCrown" : "winnerPlaceTrophy", {-50, 60},
                         {110, 56}, "1st", 40);
    place.fontStyle = engine::Text::FontStyle::Bold;
    auto& name = TextAt(ribbon, crown ? "winnerNameCrown" : "winnerNameTrophy", {180, 26},
                        {320, 40}, "", 26, kWhite);
    name.fontStyle = engine::Text::FontStyle::Bold;
    name.wrap = false;
    Fit(name, 12);
    variant.SetActive(!crown);
    if (crown) {
      winners.imageCrown = &variant;
      winners.ribbonCrown = &ribbonImage;
      winners.winnerPlaceCrown = &place;
      winners.winnerNameCrown = &name;
    } else {
      winners.imageTrophy = &variant;
      winners.ribbonTrophy = &ribbonImage;
      winners.winnerPlaceTrophy = &place;
      winners.winnerNameTrophy = &name;
    }
  }

  auto& standings = winner.AddComponent<WinnerStandings>();
  standings.coinCount = winners.gameObject().GetComponent<CoinCountUp>();
  BuildStandings(winner, standings);
  BuildCoinsEarned(winner, standings);
  AddWinnerDiceReport(winner);

  // Inside the frame, clear of its border.
  // Captions alone: a glyph would leave "Play again" too little room at this width.
  engine::GameObject& playAgain = IconButton(winner, "PlayAgainClicked", {118, 72}, {184, 64}, "",
                                             "Play again", 24, [&ui] { ui.PlayAgainClicked(); });
  UiText::MarkLabel(playAgain, "winner.playAgain");
  UiText::MarkLabel(IconButton(winner, "ShowMenu", {322, 72}, {184, 64}, "", "Menu", 24,
                               [&ui] { ui.ShowMenu(); }),
                    "winner.menu");
  winner.SetActive(false);
  // Added while hidden, so that the celebration starts with the first display, not here.
  auto& celebration = winner.AddComponent<FireWorks>();
  celebration.fireWorks = &fireWorks;
  celebration.playAgain = &playAgain;
}

}  // namespace

void BuildGamePanel(engine::GameObject& canvas, UIManager& ui, GameManager& game,
                    PlayersManager& players, WinnerManager& winners) {
  ui.panelGame = &Panel(canvas, "panelGame", "PanelGame", false);
  engine::GameObject& panel = *ui.panelGame;
  auto& unloader = panel.AddComponent<PanelGameUnloader>();
  unloader.equManager = game.equManager;
  unloader.panelBackground = panel.GetComponent<engine::Image>();
  // The background design in use colours the whole game panel behind the board.
  if (game.equManager) game.equManager->clubPanel = unloader.panelBackground;
  engine::GameObject& up = panel.CreateChild("backGroundUp");
  Rect(up, {240, 810}, {480, 20});
  unloader.backGroundUp = &AddImage(up, "");
  unloader.backGroundUp->raycastTarget = false;
  engine::GameObject& down = panel.CreateChild("backGroundDown");
  Rect(down, {240, -10}, {480, 20});
  unloader.backGroundDown = &AddImage(down, "");
  unloader.backGroundDown->raycastTarget = false;

  BoardScene board = BuildBoard(panel, game, players, winners);
  unloader.rotateTable = board.rotateTable;

  ui.inGameBackButton = &ButtonAt(panel, "inGameBackButton", {40, 760}, {56, 56}, "Sprites/back",
                                  [&ui] { ui.LeaveGame(); });
  // The shop over the running match; the board stands still until it is closed.
  engine::GameObject& shop = ButtonAt(panel, "Equipment", {372, 760}, {56, 56}, "Sprites/button",
                                      [&ui] { ui.Equipment(1); });
  shop.GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
  engine::GameObject& bag = shop.CreateChild("icon");
  Rect(bag, {28, 29}, {32, 32});
  AddImage(bag, "Sprites/Icons/bag", kWhite).raycastTarget = false;
  engine::GameObject& sound = ButtonAt(panel, "buttonSoundGame", {440, 760}, {56, 56},
                                       "Sprites/soundOn", [&ui] { ui.Sound(); });
  ui.buttonSoundGame = sound.GetComponent<engine::Image>();
  unloader.soundGame = ui.buttonSoundGame;
  ui.textCoinsGame = &CoinCounter(panel, "textCoinsGame", {222, 770});
  // Says what it offers: a video that lets the CPU seats play at flash speed.
  ui.buttonFlashVideo =
      &IconButton(panel, "buttonFlashVideo", {240, 720}, {170, 56}, "Sprites/Icons/video",
                  "Flash speed", 20, [&ui] { ui.FlashSpeedClicked(); });
  UiText::MarkLabel(*ui.buttonFlashVideo, "flash.offer");
  ui.buttonFlashVideo->SetActive(false);
  // A sibling, not a child: the bolt plays over the button while the button is hidden.
  engine::GameObject& flashImage = panel.CreateChild("flashSprite");
  Rect(flashImage, {240, 720}, {120, 120});
  auto& flashPicture = AddImage(flashImage, "");
  flashPicture.raycastTarget = false;
  flashImage.SetActive(false);
  if (auto* flash = game.gameObject().GetComponent<FlashAnimator>()) {
    flash->flashButton = ui.buttonFlashVideo;
    flash->flashSprite = &flashPicture;
    flash->frames = LightningFrames();
  }
  BuildWinnerPanel(panel, ui, winners);
}

}  // namespace brisquel
