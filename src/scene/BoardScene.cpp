#include "scene/BoardScene.h"

#include <string>

#include "app/GameManager.h"
#include "board/AvatarController.h"
#include "board/AvatarRotateHelper.h"
#include "board/PinFace.h"
#include "board/PinSpread.h"
#include "board/SeatColors.h"
#include "board/SeatShapes.h"
#include "board/TableRotate.h"
#include "board/TurnMarker.h"
#include "board/effects/BoardClips.h"
#include "board/effects/CameraFlash.h"
#include "board/effects/DiceGlowHelper.h"
#include "board/effects/EffectSprites.h"
#include "board/effects/FlashBoard.h"
#include "engine/anim/Animator.h"
#include "rules/BoardLayout.h"
#include "rules/Pin.h"
#include "rules/PinMotion.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/SceneKit.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Screen slot N is where seat N sits on the unturned board: 1 bottom-left, 2 top-left,
// 3 top-right, 4 bottom-right (canvas units).
constexpr engine::Vec2 kAvatarSlots[4] = {{70, 115}, {70, 685}, {410, 685}, {410, 115}};
constexpr engine::Vec2 kDiceSlots[4] = {{170, 115}, {170, 685}, {310, 685}, {310, 115}};
// The corner of each slot's quarter of the board that touches the board's centre.
constexpr engine::Vec2 kQuarterPivots[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
constexpr float kBoardCanvasSize = BoardLayout::kBoardSize * kCanvasPerBoardUnit;
// A pin's figure in its rectangle, board units.
constexpr engine::Vec2 kPinFigureCentre{0.0f, 0.004f};
constexpr engine::Vec2 kPinFigureSize{0.032f, 0.040f};

std::string Seat(int n) {
  return std::to_string(n);
}

// Names made of pieces and numbers ("p2PinAvatar3").
std::string Name(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

void BuildPin(engine::GameObject& pins, Player& seat, int n, int k, PlayersManager& players,
              PinMotion& motion, PinSpread& spread) {
  engine::GameObject& piece = pins.CreateChild(Name({"pin", Seat(n), "_", Seat(k + 1)}));
  piece.tag = Seat(n);
  auto& pin = piece.AddComponent<Pin>();
  pin.player = &seat;
  pin.pin = &piece;
  pin.motion = &motion;
  pin.slot = 4 * (n - 1) + k;
  pin.homePos = BoardLayout::YardPlaces(n)[static_cast<std::size_t>(k)];
  piece.localPosition = pin.homePos;
  pin.pinButton = &piece.AddComponent<engine::Button>();
  pin.pinButton->interactable = false;
  pin.pinButton->onClick.AddListener([&pin] { pin.PinClicked(); });
  // The pin's rectangle is its figure's size, centred on its field (PinSpread moves it aside a
  // little while other pins stand there too).
  engine::RectTransform::Of(piece).sizeDelta = kPinFigureSize;
  spread.pins[static_cast<std::size_t>(pin.slot)] = &pin;

  engine::GameObject& selector = piece.CreateChild("selector");
  Centred(selector, {}, {0.046f, 0.046f});
  AddImage(selector, "Sprites/selector").raycastTarget = false;
  selector.SetActive(false);
  pin.selector = &selector;

  engine::GameObject& sprite = piece.CreateChild("pinSprite");
  Centred(sprite, kPinFigureCentre, kPinFigureSize);
  pin.pinSprite = &AddImage(sprite, "");

  // The avatar sits on the figure's face; its place and tint follow the pin design.
  engine::GameObject& avatar = piece.CreateChild(Name({"p", Seat(n), "PinAvatar", Seat(k + 1)}));
  Centred(avatar, {}, {});
  auto& avatarImage = AddImage(avatar, "Sprites/defaultAvatar");
  avatarImage.raycastTarget = false;
  auto& face = avatar.AddComponent<PinFace>();
  face.playerId = n;
  face.figureCentre = kPinFigureCentre;
  face.figureSize = kPinFigureSize;
  face.ShowDesign(EquipmentManager::activePin);
  pin.face = &face;
  players.pinAvatars[static_cast<std::size_t>(4 * (n - 1) + k)] = &avatarImage;

  // The finish effect flashes like a camera and closes itself; the pin plays the finish sound
  // itself, so the flash gets no audio component of its own.
  engine::GameObject& effect = piece.CreateChild("effect");
  Centred(effect, {}, {0.07f, 0.07f});
  AddImage(effect, "Sprites/pinEffect").raycastTarget = false;
  AddCameraFlashStates(effect.AddComponent<engine::Animator>());
  effect.AddComponent<CameraFlash>();
  effect.SetActive(false);
  pin.effect = &effect;

  seat.pins[static_cast<std::size_t>(k)] = &pin;
  // A seat shows its pins while it plays; the pins of a seat not in play stay hidden.
  piece.SetActive(false);
}

engine::GameObject& BuildBadge(engine::GameObject& board, int n, WinnerManager& winners) {
  // The badge sits over the seat's yard.
  auto yard = BoardLayout::YardPlaces(n);
  engine::Vec2 centre = (yard[0] + yard[3]) * 0.5f;
  engine::GameObject& badge = board.CreateChild("win" + Seat(n));
  Centred(badge, centre, {64, 64});
  // Its contents are measured in canvas units, like the rest of the interface.
  badge.localScale = {1.0f / kCanvasPerBoardUnit, 1.0f / kCanvasPerBoardUnit};
  // The medal of the place: WinnerManager picks it as the seat finishes.
  AddImage(badge, "Sprites/Places/1").raycastTarget = false;
  engine::GameObject& label = badge.CreateChild(Name({"win", Seat(n), "Text"}));
  Stretch(label);
  auto& text = AddText(label, "", 30, {1, 1, 1, 1});
  // The medal carries its digit; the text keeps the place for whoever reads it, undrawn.
  label.SetActive(false);
  badge.SetActive(false);
  switch (n) {
    case 1:
      winners.win1 = &badge;
      winners.win1Text = &text;
      break;
    case 2:
      winners.win2 = &badge;
      winners.win2Text = &text;
      break;
    case 3:
      winners.win3 = &badge;
      winners.win3Text = &text;
      break;
    default:
      winners.win4 = &badge;
      winners.win4Text = &text;
      break;
  }
  return badge;
}

}  // namespace

BoardScene BuildBoard(engine::GameObject& panelGame, GameManager& game, PlayersManager& players,
                      WinnerManager& winners) {
  BoardScene out;

  // The board carries the track, the pins and the badges, in board units, and turns as a whole.
  engine::GameObject& board = panelGame.CreateChild("board");
  board.localScale = {kCanvasPerBoardUnit, kCanvasPerBoardUnit};
  auto& table = board.AddComponent<TableRotate>();
  auto& anim = board.AddComponent<engine::Animator>();
  auto& motion = board.AddComponent<PinMotion>();
  auto& spread = board.AddComponent<PinSpread>();
  spread.motion = &motion;
  auto& shapes = board.AddComponent<SeatShapes>();
  table.anim = &anim;
  AddTableStates(anim);
  anim.RegisterOperation(kHideYouText, [&table] { table.HideYouText(); });
  anim.RegisterOperation(kShowYouText, [&table] { table.ShowYouText(); });
  out.table = &table;

  constexpr float kSize = BoardLayout::kBoardSize;
  engine::GameObject& shadow = board.CreateChild("shadow");
  Centred(shadow, {0.006f, -0.006f}, {kSize, kSize});
  AddImage(shadow, "Sprites/panel", {0, 0, 0, 0.3f}).raycastTarget = false;
  engine::GameObject& tickness = board.CreateChild("tickness");
  Centred(tickness, {}, {kSize + 0.008f, kSize + 0.008f});
  AddImage(tickness, "Sprites/panel", {0.35f, 0.22f, 0.12f, 1}).raycastTarget = false;
  engine::GameObject& boardImage = board.CreateChild("boardImage");
  Centred(boardImage, {}, {kSize, kSize});
  auto& boardPicture = AddImage(boardImage, "Tables/1");
  boardPicture.raycastTarget = false;
  if (game.equManager) game.equManager->laneImageSprite = &boardPicture;
  table.shadow = &shadow;
  table.tickness = &tickness;

  std::array<engine::GameObject*, 4> badges{};
  for (int n = 1; n <= 4; ++n)
    badges[static_cast<std::size_t>(n - 1)] = &BuildBadge(board, n, winners);
  engine::GameObject& pins = board.CreateChild("pins");

  engine::GameObject& rotateTable = panelGame.CreateChild("rotateTable");
  Rect(rotateTable, {240, 40}, {64, 64});
  AddButton(rotateTable, "Sprites/arrowRight", [&table] { table.SwitchPlayers(); });
  out.rotateTable = &rotateTable;

  engine::GameObject& seats = panelGame.CreateChild("seats");
  Stretch(seats);
  auto& turnMarker = seats.AddComponent<TurnMarker>();
  for (int n = 1; n <= 4; ++n) {
    auto i = static_cast<std::size_t>(n - 1);
    engine::GameObject& seatObject = seats.CreateChild("player" + Seat(n));
    Stretch(seatObject);
    auto& seat = seatObject.AddComponent<Player>();
    seat.playerId = n;
    seat.gManager = &game;
    seat.pManager = &players;
    auto path = BoardLayout::Waypoints(n);
    seat.waypoints.assign(path.begin(), path.end());
    seat.win = badges[i];
    seat.rotateTable = &rotateTable;
    out.seats[i] = &seat;

    // The corner: the avatar display that turns by itself and moves between the slots.
    engine::GameObject& corner = seatObject.CreateChild(Name({"player", Seat(n), "Avatar"}));
    Rect(corner, kAvatarSlots[i], {80, 80});
    seat.avatarGame = &AddImage(corner, "");
    // Under the name, so that the name stays readable over the ring.
    engine::GameObject& ring = corner.CreateChild("turnMarker");
    Centred(ring, {}, {112, 112});
    AddImage(ring, "Sprites/turnMarker", SeatColor(n)).raycastTarget = false;
    AddTurnMarkerStates(ring.AddComponent<engine::Animator>());
    ring.SetActive(false);
    turnMarker.rings[i] = &ring;
    if (engine::Button* modeButton = players.AvatarButtons()[i]) {
      seat.avatarMode = modeButton->GetComponent<engine::Image>();
    }
    auto& cornerButton = corner.AddComponent<engine::Button>();
    // Locked while it turns, but a turning avatar keeps its colours.
    cornerButton.transition = engine::Selectable::Transition::None;
    auto& cornerAnim = corner.AddComponent<engine::Animator>();
    auto& controller = corner.AddComponent<AvatarController>();
    controller.avatarAnimator = &cornerAnim;
    cornerButton.onClick.AddListener([&controller, n] { controller.RotateAvatar(n - 1); });
    auto& helper = corner.AddComponent<AvatarRotateHelper>();
    helper.player = &seat;
    helper.rotateTable = &rotateTable;
    AddAvatarStates(cornerAnim);
    cornerAnim.RegisterOperation(kNotInteractable, [&helper] { helper.NotInteractable(); });
    cornerAnim.RegisterOperation(kInteractable, [&helper] { helper.Interactable(); });

    engine::GameObject& name = corner.CreateChild("playerName");
    Rect(name, {40, -14}, {130, 24});
    seat.playerName = &AddText(name, "", 18, {1, 1, 1, 1});
    // A long name shrinks to its box rather than running off the screen's edge.
    seat.playerName->wrap = false;
    seat.playerName->bestFit = true;
    seat.playerName->bestFitMinSize = 8;
    seat.playerName->bestFitMaxSize = 18;
    engine::GameObject& you = corner.CreateChild("you");
    Rect(you, {40, 96}, {48, 32});
    AddImage(you, "Sprites/home").raycastTarget = false;
    you.SetActive(n == 1);
    shapes.AddSymbol(corner, n, {-30, 30}, {30, 30});

    engine::GameObject& diceDisplay = seatObject.CreateChild(Name({"player", Seat(n), "Dice"}));
    Rect(diceDisplay, kDiceSlots[i], {64, 64});
    engine::GameObject& glow = diceDisplay.CreateChild("diceGlow" + Seat(n));
    Rect(glow, {32, 32}, {96, 96});
    AddImage(glow, "Sprites/diceGlow").raycastTarget = false;
    glow.SetActive(false);
    AddDiceGlowStates(glow.AddComponent<engine::Animator>());
    glow.AddComponent<DiceGlowHelper>();
    seat.diceGlow = &glow;
    engine::GameObject& dice = diceDisplay.CreateChild("dice");
    Rect(dice, {32, 32}, {64, 64});
    // The first throw of a match chooses the seat that begins, without an event of its own.
    seat.dice = &AddButton(dice, "", [&seat, &turnMarker] {
      seat.OnDiceClicked();
      turnMarker.Refresh();
    });
    // The die is locked while it rolls and for a CPU seat, but it keeps its look.
    seat.dice->transition = engine::Selectable::Transition::None;
    seat.diceSprite = dice.GetComponent<engine::Image>();

    for (int k = 0; k < 4; ++k) {
      BuildPin(pins, seat, n, k, players, motion, spread);
      // At the foot of the figure, clear of the face where every design has its avatar.
      shapes.AddSymbol(*seat.pins[static_cast<std::size_t>(k)]->pin, n, {0.011f, -0.011f},
                       {0.016f, 0.016f});
    }

    // The seat's quarter of the board, pivoted on the board's centre so that turning it with the
    // board keeps it over the seat's side.
    engine::GameObject& lightning = seatObject.CreateChild(Name({"player", Seat(n), "Flash"}));
    Centred(lightning, {}, {kBoardCanvasSize * 0.5f, kBoardCanvasSize * 0.5f}).pivot =
        kQuarterPivots[i];
    auto& flashBoard = lightning.AddComponent<FlashBoard>();
    flashBoard.player = &seat;
    // Clear until flash speed comes on.
    flashBoard.flashSprite = &AddImage(lightning, "", {1, 1, 1, 0});
    flashBoard.flashSprite->raycastTarget = false;
    flashBoard.flash = FlashPicture();
    flashBoard.frames = LightningFrames();

    players.avatars[i] = &corner;
    players.homeFields[i] = BoardLayout::StartField(n);
    table.avatarAnimator[i] = &cornerAnim;
    switch (n) {
      case 1:
        players.player1 = table.player1 = &seat;
        // The pin avatars copy the seat's board avatar, so they follow a later pick too.
        players.imageAvatar1 = seat.avatarGame;
        table.player1Avatar = table.avatarRotate1 = &corner;
        table.player1Dice = &diceDisplay;
        table.diceGlow1 = &glow;
        table.win1 = badges[i];
        table.you = &you;
        break;
      case 2:
        players.player2 = table.player2 = &seat;
        players.imageAvatar2 = seat.avatarGame;
        table.player2Avatar = table.avatarRotate2 = &corner;
        table.player2Dice = &diceDisplay;
        table.diceGlow2 = &glow;
        table.win2 = badges[i];
        break;
      case 3:
        players.player3 = table.player3 = &seat;
        players.imageAvatar3 = seat.avatarGame;
        table.player3Avatar = table.avatarRotate3 = &corner;
        table.player3Dice = &diceDisplay;
        table.diceGlow3 = &glow;
        table.win3 = badges[i];
        break;
      default:
        players.player4 = table.player4 = &seat;
        players.imageAvatar4 = seat.avatarGame;
        table.player4Avatar = table.avatarRotate4 = &corner;
        table.player4Dice = &diceDisplay;
        table.diceGlow4 = &glow;
        table.win4 = badges[i];
        break;
    }
  }
  return out;
}

}  // namespace brisquel
