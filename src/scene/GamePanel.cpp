#include "scene/Panels.h"

#include "app/GameManager.h"
#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/FireWorks.h"
#include "board/effects/FlashAnimator.h"
#include "engine/anim/Animator.h"
#include "rules/WinnerHelper.h"
#include "rules/WinnerManager.h"
#include "scene/BoardScene.h"
#include "scene/PanelKit.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using namespace scenekit;

namespace {

void BuildWinnerPanel(engine::GameObject& panelGame, UIManager& ui, WinnerManager& winners) {
  engine::GameObject& overlay = panelGame.CreateChild("panelOverlay");
  Stretch(overlay);
  AddImage(overlay, "", {0, 0, 0, 0.6f});
  overlay.SetActive(false);

  engine::GameObject& winner = panelGame.CreateChild("winner");
  Rect(winner, {240, 420}, {400, 460});
  AddImage(winner, "Sprites/panel", kWhite);
  auto& helper = winner.AddComponent<WinnerHelper>();
  helper.uiManager = &ui;
  helper.panelOverlay = &overlay;
  winners.winner = &winner;

  // Behind the trophy; FireWorks shows it as the display opens.
  engine::GameObject& fireWorks = winner.CreateChild("fireWorks");
  Rect(fireWorks, {200, 300}, {380, 380});
  AddImage(fireWorks, "Sprites/Fireworks/1").raycastTarget = false;
  AddFireworksStates(fireWorks.AddComponent<engine::Animator>());
  fireWorks.SetActive(false);

  // Two variants: the crown for the home seat, the trophy for anyone else.
  for (bool crown : {false, true}) {
    engine::GameObject& variant = winner.CreateChild(crown ? "imageCrown" : "imageTrophy");
    Rect(variant, {200, 300}, {160, 160});
    AddImage(variant, crown ? "Sprites/crown" : "Sprites/trophy").raycastTarget = false;
    engine::GameObject& ribbon = variant.CreateChild(crown ? "ribbonCrown" : "ribbonTrophy");
    Rect(ribbon, {80, -40}, {300, 50});
    auto& ribbonImage = AddImage(ribbon, "Sprites/panel");
    ribbonImage.raycastTarget = false;
    auto& place = TextAt(variant, crown ? "winnerPlaceCrown" : "winnerPlaceTrophy", {80, 80},
                         {60, 60}, "1", 40);
    auto& name = TextAt(variant, crown ? "winnerNameCrown" : "winnerNameTrophy", {80, -40},
                        {280, 40}, "", 26);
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
  engine::GameObject& playAgain = ButtonAt(winner, "PlayAgainClicked", {110, 60}, {170, 70},
                                           "Sprites/button", [&ui] { ui.PlayAgainClicked(); });
  AddLabel(playAgain, "Play again", 24);
  AddLabel(ButtonAt(winner, "ShowMenu", {290, 60}, {170, 70}, "Sprites/button",
                    [&ui] { ui.ShowMenu(); }),
           "Menu", 24);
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
  engine::GameObject& sound = ButtonAt(panel, "buttonSoundGame", {440, 760}, {56, 56},
                                       "Sprites/soundOn", [&ui] { ui.Sound(); });
  ui.buttonSoundGame = sound.GetComponent<engine::Image>();
  unloader.soundGame = ui.buttonSoundGame;
  ui.textCoinsGame = &TextAt(panel, "textCoinsGame", {240, 770}, {140, 40}, "0", 24);
  ui.buttonFlashVideo = &ButtonAt(panel, "buttonFlashVideo", {240, 720}, {120, 56},
                                  "Sprites/button", [&ui] { ui.FlashSpeedClicked(); });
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
