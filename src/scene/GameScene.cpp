#include "scene/GameScene.h"

#include <array>
#include <string>

#include "app/AudioManager.h"
#include "app/DismissDialog.h"
#include "app/GameManager.h"
#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "board/effects/Accelerometer.h"
#include "board/effects/BoardClips.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/FireWorks.h"
#include "board/effects/FlashAnimator.h"
#include "board/effects/IconChangeAndShake.h"
#include "board/effects/ScrollLimit.h"
#include "devtools/TakeScreenshot.h"
#include "engine/Audio.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "localization/Localization.h"
#include "rules/LocalStats.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerHelper.h"
#include "rules/WinnerManager.h"
#include "scene/BoardScene.h"
#include "scene/SceneKit.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using namespace scenekit;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDark{0.1f, 0.1f, 0.15f, 1};

engine::GameObject& Panel(engine::GameObject& canvas, const char* name, const char* backTag,
                          bool shown) {
  engine::GameObject& p = canvas.CreateChild(name);
  Stretch(p);
  // A plain full-screen colour: the rounded panel sprite would stretch out of shape here.
  AddImage(p, "", {0.09f, 0.12f, 0.24f, 1});
  if (backTag) {
    p.tag = backTag;
    p.AddComponent<DismissDialog>();
  }
  p.SetActive(shown);
  return p;
}

engine::GameObject& ButtonAt(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, const std::string& sprite,
                             std::function<void()> onClick) {
  engine::GameObject& b = parent.CreateChild(name);
  Rect(b, at, size);
  AddButton(b, sprite, std::move(onClick));
  return b;
}

engine::Text& TextAt(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                     engine::Vec2 size, const std::string& text, int fontSize,
                     engine::Color color = kWhite) {
  engine::GameObject& o = parent.CreateChild(name);
  Rect(o, at, size);
  return AddText(o, text, fontSize, color);
}

GameManager& BuildApplicationObject(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("GameManager");
  root.tag = "GameManager";
  auto& game = root.AddComponent<GameManager>();
  auto& audio = root.AddComponent<AudioManager>();
  root.AddComponent<RemoteServicesManager>();
  auto& equipment = root.AddComponent<EquipmentManager>();
  auto& players = root.AddComponent<PlayersManager>();
  auto& winners = root.AddComponent<WinnerManager>();
  root.AddComponent<FlashAnimator>();
  game.equManager = &equipment;
  equipment.pManager = &players;
  players.gameManager = &game;
  winners.gManager = &game;

  engine::GameObject& music = root.CreateChild("backgroundMusic");
  audio.backgroundMusic = &music.AddComponent<engine::AudioSource>();
  audio.backgroundMusic->clip = engine::Resources::LoadAudio(AudioManager::kMusicPath);
  audio.backgroundMusic->loop = true;
  engine::GameObject& sfx = root.CreateChild("sfxAudio");
  audio.sfxAudio = &sfx.AddComponent<engine::AudioSource>();
  audio.LoadClips();

  root.CreateChild("AdsManager").AddComponent<AdsManager>();
  root.AddComponent<TakeScreenshot>();
  return game;
}

// The menu's die, whose eyes follow the device's tilt.
void BuildMascot(engine::GameObject& panel) {
  engine::GameObject& mascot = panel.CreateChild("mascot");
  Rect(mascot, {240, 530}, {120, 120});
  AddImage(mascot, "Sprites/mascot", kWhite).raycastTarget = false;
  engine::GameObject* eyes[2] = {};
  const char* names[2] = {"leftEye", "rightEye"};
  for (int i = 0; i < 2; ++i) {
    eyes[i] = &mascot.CreateChild(names[i]);
    Centred(*eyes[i], {i == 0 ? -19.0f : 19.0f, 10.0f}, {22, 22});
    AddImage(*eyes[i], "Sprites/pupil", kWhite).raycastTarget = false;
  }
  eyes[0]->AddComponent<Accelerometer>().rightEye = eyes[1];
}

void BuildMainMenu(engine::GameObject& canvas, UIManager& ui) {
  ui.panelMain = &Panel(canvas, "panelMain", "PanelMain", true);
  ui.textCoinsStart = &TextAt(*ui.panelMain, "textCoinsStart", {400, 760}, {140, 40}, "0", 24);
  engine::Text& title = TextAt(*ui.panelMain, "title", {240, 672}, {440, 110}, "Brisquel", 72);
  title.fontStyle = engine::Text::FontStyle::Bold;
  BuildMascot(*ui.panelMain);
  engine::GameObject& holder = ui.panelMain->CreateChild("mainButtonsHolder");
  Stretch(holder);
  ui.mainButtonsHolder = &holder;
  AddLabel(ButtonAt(holder, "Play", {240, 420}, {240, 80}, "Sprites/button", [&ui] { ui.Play(); }),
           "Play", 34);
  engine::GameObject& stats = ButtonAt(holder, "LocalStats", {240, 322}, {240, 70},
                                       "Sprites/button", [&ui] { ui.LocalStats(0); });
  AddLabel(stats, "Statistics", 28);
  // What the statistics count, one picture after another.
  engine::GameObject& icon = stats.CreateChild("statsIcon");
  Rect(icon, {30, 35}, {44, 44});
  auto& iconImage = AddImage(icon, "", kWhite);
  iconImage.raycastTarget = false;
  auto& cycle = stats.AddComponent<IconChangeAndShake>();
  cycle.equButton = &iconImage;
  auto icons = CyclingIcons();
  engine::Handle<engine::Sprite>* slots[8] = {&cycle.equIcon1, &cycle.equIcon2, &cycle.equIcon3,
                                              &cycle.equIcon4, &cycle.equIcon5, &cycle.equIcon6,
                                              &cycle.equIcon7, &cycle.equIcon8};
  for (std::size_t i = 0; i < icons.size(); ++i) *slots[i] = icons[i];
  AddLabel(ButtonAt(holder, "Info", {240, 236}, {240, 70}, "Sprites/button", [&ui] { ui.Info(0); }),
           "Rules", 28);
  AddLabel(ButtonAt(holder, "Quit", {240, 150}, {240, 70}, "Sprites/button", [&ui] { ui.Quit(); }),
           "Quit", 28);
}

constexpr const char* kRulesText =
    "Two to four seats play on one board, passing the device around. Each seat has four pins "
    "in its yard and a die.\n\n"
    "Tap your die when it glows. A six brings a pin out of the yard onto your start field, "
    "and a six also gives you another throw. Three sixes in a row lose the turn.\n\n"
    "While all your pins are in the yard you have three tries to throw a six.\n\n"
    "Tap a pin that glows to move it by the number thrown. Pins travel once round the track "
    "of 40 fields and then into your four finish fields.\n\n"
    "Landing on another seat's pin sends it back to its yard. Passing over pins does no "
    "harm.\n\n"
    "A pin must reach the finish fields by an exact throw and cannot jump over your own pins "
    "there.\n\n"
    "Seats take their places in the order they bring all four pins home; the match ends when "
    "only one seat is left. Good places earn coins.\n\n"
    "The arrows button turns the board, so that every player can sit on the side nearest "
    "them. The seat at the bottom left is you.\n\n"
    "Against the CPU seats, flash speed lets them play without waiting.";

void BuildRulesPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelInfo = &Panel(canvas, "panelInfo", "PanelInfo", false);
  engine::GameObject& panel = *ui.panelInfo;
  ui.textCoinsInfo = &TextAt(panel, "textCoinsInfo", {400, 760}, {140, 40}, "0", 24);
  ButtonAt(panel, "BackFromInfo", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromInfo(); });
  engine::Text& title = TextAt(panel, "rulesTitle", {240, 690}, {400, 60}, "Rules", 40);
  title.fontStyle = engine::Text::FontStyle::Bold;

  engine::GameObject& list = panel.CreateChild("rulesScroll");
  Rect(list, {240, 340}, {420, 600});
  // Catches drags between the lines too.
  AddImage(list, "", {0, 0, 0, 0.2f});
  engine::GameObject& viewport = list.CreateChild("viewport");
  auto& view = Stretch(viewport);
  view.sizeDelta = {-30, -30};
  viewport.AddComponent<engine::RectMask>();
  engine::GameObject& content = viewport.CreateChild("content");
  auto& rt = engine::RectTransform::Of(content);
  // Hung from the top of the viewport: at (0, 0) the list shows its start.
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.sizeDelta = {0.0f, 1100.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  engine::Text& text = AddText(content, kRulesText, 22, kWhite);
  text.alignment = engine::Text::Alignment::UpperLeft;
  text.wrap = true;
  auto& scroll = list.AddComponent<engine::ScrollRect>();
  scroll.content = &rt;
  scroll.viewport = &view;
  scroll.horizontal = false;
  // Every opening starts at the top of the rules.
  panel.AddComponent<ScrollLimit>().scrollRect = &rt;
}

engine::Toggle& SeatToggle(engine::GameObject& parent, const std::string& name, engine::Vec2 at) {
  engine::GameObject& o = parent.CreateChild(name);
  Rect(o, at, {56, 56});
  AddImage(o, "Sprites/toggleOff");
  auto& toggle = o.AddComponent<engine::Toggle>();
  engine::GameObject& check = o.CreateChild("check");
  Stretch(check);
  auto& mark = AddImage(check, "Sprites/toggleOn");
  mark.raycastTarget = false;
  toggle.graphic = &mark;
  mark.rendererAlpha = 0.0f;
  return toggle;
}

engine::InputField& NameField(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                              const std::string& placeholder) {
  engine::GameObject& o = parent.CreateChild(name);
  Rect(o, at, {250, 50});
  AddImage(o, "Sprites/panel", kWhite);
  auto& field = o.AddComponent<engine::InputField>();
  field.characterLimit = 14;
  engine::GameObject& text = o.CreateChild("text");
  Stretch(text);
  field.textComponent = &AddText(text, "", 22, kDark);
  engine::GameObject& hint = o.CreateChild("placeholder");
  Stretch(hint);
  field.placeholder = &AddText(hint, placeholder, 22, {0.5f, 0.5f, 0.5f, 1});
  return field;
}

void BuildPlayersPanel(engine::GameObject& canvas, UIManager& ui, PlayersManager& players) {
  ui.panelPlayers = &Panel(canvas, "panelPlayers", "PanelPlayers", false);
  engine::GameObject& panel = *ui.panelPlayers;
  ui.textCoinsPlayers = &TextAt(panel, "textCoinsPlayers", {400, 760}, {140, 40}, "0", 24);
  ButtonAt(panel, "BackFromPlayers", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromPlayers(); });
  static constexpr std::array<const char*, 4> kWords = {"One", "Two", "Three", "Four"};
  for (int n = 1; n <= 4; ++n) {
    auto i = static_cast<std::size_t>(n - 1);
    float y = 650.0f - 120.0f * static_cast<float>(i);
    std::string word = kWords[i];
    auto& toggle = SeatToggle(panel, "player" + word + "Toggle", {50, y});
    toggle.onValueChanged.AddListener([&ui, n](bool on) {
      switch (n) {
        case 1:
          ui.PlayerOneEnabledChanged(on);
          break;
        case 2:
          ui.PlayerTwoEnabledChanged(on);
          break;
        case 3:
          ui.PlayerThreeEnabledChanged(on);
          break;
        default:
          ui.PlayerFourEnabledChanged(on);
          break;
      }
    });
    // The avatar picker opens from here once it is part of the scene.
    engine::GameObject& avatar = panel.CreateChild("buttonAvatar" + std::to_string(n) + "Mode");
    Rect(avatar, {130, y}, {80, 80});
    auto& avatarButton = AddButton(avatar, "", nullptr);
    auto& field =
        NameField(panel, "player" + word + "Name", {330, y}, PlayersManager::kSeats[i].defaultName);
    switch (n) {
      case 1:
        players.playerOneToggle = &toggle;
        players.playerOneName = &field;
        players.buttonAvatar1Mode = &avatarButton;
        break;
      case 2:
        players.playerTwoToggle = &toggle;
        players.playerTwoName = &field;
        players.buttonAvatar2Mode = &avatarButton;
        break;
      case 3:
        players.playerThreeToggle = &toggle;
        players.playerThreeName = &field;
        players.buttonAvatar3Mode = &avatarButton;
        break;
      default:
        players.playerFourToggle = &toggle;
        players.playerFourName = &field;
        players.buttonAvatar4Mode = &avatarButton;
        break;
    }
  }
  ui.playButton = &ButtonAt(panel, "playButton", {240, 120}, {240, 80}, "Sprites/button",
                            [&players] { players.SetPlayers(); });
  AddLabel(*ui.playButton, "Play", 34);
  ui.playButton->SetActive(false);
}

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

void BuildQuestions(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLeave = &Panel(canvas, "panelLeave", "PanelLeave", false);
  TextAt(*ui.panelLeave, "question", {240, 480}, {400, 60}, "Leave the game?", 30);
  AddLabel(ButtonAt(*ui.panelLeave, "LeavedGame", {150, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.LeavedGame(); }),
           "Yes", 28);
  AddLabel(ButtonAt(*ui.panelLeave, "CancelLeaveGame", {330, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.CancelLeaveGame(); }),
           "No", 28);

  ui.panelConfirmQuit = &Panel(canvas, "panelConfirmQuit", "PanelQuit", false);
  TextAt(*ui.panelConfirmQuit, "question", {240, 480}, {400, 60}, "Quit?", 30);
  AddLabel(ButtonAt(*ui.panelConfirmQuit, "QuitConfirmed", {150, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.QuitConfirmed(); }),
           "Yes", 28);
  AddLabel(ButtonAt(*ui.panelConfirmQuit, "QuitCanceled", {330, 360}, {160, 70}, "Sprites/button",
                    [&ui] { ui.QuitCanceled(); }),
           "No", 28);
}

void BuildStatsPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLocalStats = &Panel(canvas, "panelLocalStats", "PanelLocalStats", false);
  engine::GameObject& panel = *ui.panelLocalStats;
  auto& stats = panel.AddComponent<LocalStats>();
  ui.textCoinsStats = &TextAt(panel, "textCoinsStats", {400, 760}, {140, 40}, "0", 24);
  ButtonAt(panel, "BackFromLocalStats", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromLocalStats(); });
  engine::Text** fields[] = {&stats.sixText, &stats.eatHappyText, &stats.eatSadText, &stats.winText,
                             &stats.loseText};
  const char* names[] = {"sixText", "eatHappyText", "eatSadText", "winText", "loseText"};
  for (std::size_t i = 0; i < 5; ++i) {
    float y = 600.0f - 90.0f * static_cast<float>(i);
    *fields[i] = &TextAt(panel, names[i], {300, y}, {200, 60}, "0", 32);
  }
}

void BuildInterface(engine::Scene& scene, GameManager& game) {
  engine::GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.tag = "UIManager";
  canvasObject.AddComponent<engine::Canvas>();
  auto& ui = canvasObject.AddComponent<UIManager>();
  canvasObject.AddComponent<Localization>();
  ui.gManager = &game;
  ui.equManager = game.equManager;
  engine::GameObject& app = game.gameObject();
  auto& players = *app.GetComponent<PlayersManager>();
  auto& winners = *app.GetComponent<WinnerManager>();

  BuildMainMenu(canvasObject, ui);
  BuildPlayersPanel(canvasObject, ui, players);
  BuildGamePanel(canvasObject, ui, game, players, winners);
  BuildQuestions(canvasObject, ui);
  BuildStatsPanel(canvasObject, ui);
  BuildRulesPanel(canvasObject, ui);
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  // The central object is created first, so its creation step runs before every other hook.
  GameManager& game = BuildApplicationObject(scene);
  BuildInterface(scene, game);
}

}  // namespace brisquel
