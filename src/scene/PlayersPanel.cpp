/*
 * Builds the page where four seats are set up before a match, hidden at first. BuildPlayersPanel
 * makes a row for each seat, with a switch, an avatar button and a name field, then adds the
 * buttons for play, statistics, shop and options. Switch changes and avatar taps go to UIManager,
 * while PlayersManager receives pointers to the row widgets and has its SetPlayers run by the play
 * button. Both managers are captured by reference and must outlive the page.
 */
#include "scene/Panels.h"

#include <array>

#include "app/UIManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "localization/UiText.h"
#include "rules/PlayersManager.h"
#include "scene/PanelChrome.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

namespace {

// The mark lies over the off picture and is the graphic the toggle controls, so its alpha of 0
// makes a new seat look off. It ignores taps, leaving them to the square beneath.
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

// The typed text and the grey hint are two separate texts stretched over the same box, and the
// field is given both. A name holds at most 14 characters.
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

}  // namespace

void BuildPlayersPanel(engine::GameObject& canvas, UIManager& ui, PlayersManager& players) {
  ui.panelPlayers = &Panel(canvas, "panelPlayers", "PanelPlayers", false);
  engine::GameObject& panel = *ui.panelPlayers;
  ui.textCoinsPlayers = &CoinCounter(panel, "textCoinsPlayers");
  ButtonAt(panel, "BackFromPlayers", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromPlayers(); });
  static constexpr std::array<const char*, 4> kWords = {"One", "Two", "Three", "Four"};
  // n runs from 1 to 4 for names and callbacks, i from 0 to 3 for the arrays. Rows go down from
  // 650 in steps of 120, so the fourth sits at 290 and its avatar ends at 250, just above the
  // buttons below, whose tops are at 235.
  for (int n = 1; n <= 4; ++n) {
    auto i = static_cast<std::size_t>(n - 1);
    float y = 650.0f - 120.0f * static_cast<float>(i);
    std::string word = kWords[i];
    auto& toggle = SeatToggle(panel, "player" + word + "Toggle", {50, y});
    // n is captured by value because the loop changes it and it is gone by the time a handler
    // runs.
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
    engine::GameObject& avatar = panel.CreateChild("buttonAvatar" + std::to_string(n) + "Mode");
    Rect(avatar, {130, y}, {80, 80});
    auto& avatarButton = AddButton(avatar, "", [&ui, n] { ui.ShowPanelAvatars(n); });
    auto& field =
        NameField(panel, "player" + word + "Name", {330, y}, PlayersManager::kSeats[i].defaultName);
    // PlayersManager has separate fields for each seat, so the pointers are assigned case by case.
    // Here default stands for seat 4, the one value of n left over.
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
  Fit(UiText::Mark(AddLabel(*ui.playButton, "Play", 34), "players.play"), 16);
  // Starts hidden even when the page is shown; ui.playButton is the pointer through which it can
  // be revealed.
  ui.playButton->SetActive(false);
  UiText::MarkLabel(IconButton(panel, "LocalStats", {130, 205}, {200, 60}, "Sprites/Icons/stats",
                               "Statistics", 22, [&ui] { ui.LocalStats(1); }),
                    "menu.stats");
  UiText::MarkLabel(IconButton(panel, "Equipment", {350, 205}, {200, 60}, "Sprites/Icons/bag",
                               "Shop", 22, [&ui] { ui.Equipment(2); }),
                    "menu.shop");

  // Beside the play button, so the rules and volumes are one tap away before a match.
  engine::GameObject& options =
      ButtonAt(panel, "Options", {62, 120}, {76, 76}, "Sprites/button", [&ui] { ui.Options(); });
  options.GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
  engine::GameObject& gear = options.CreateChild("gear");
  Centred(gear, {0, 2}, {48, 48});
  AddImage(gear, "Sprites/Icons/gear", kWhite).raycastTarget = false;
}

}  // namespace brisquel
