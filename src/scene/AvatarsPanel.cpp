/*
 * Builds the avatar picker in code and reports its state as JSON. BuildAvatarsPanel creates the
 * panel, attaches an AvatarsLoader and wires a grid of numbered buttons to it; from then on the
 * loader handles the clicks. The two snapshot functions find that loader again through
 * `ui.panelAvatars` and only read from it.
 */
#include "scene/AvatarsPanel.h"

#include <string>

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "localization/UiText.h"
#include "rules/PlayersManager.h"
#include "scene/PanelChrome.h"
#include "scene/PanelKit.h"
#include "scene/Panels.h"
#include "shop/AvatarsLoader.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Four columns of five rows under the title, in canvas units.
constexpr int kColumns = 4;
// Distance between column centres; with avatars 96 wide it leaves a gap of 14.
constexpr float kCell = 110.0f;
constexpr float kAvatarSize = 96.0f;
// The frame's ring sits just outside the avatar's disc.
constexpr float kFrameSize = 112.0f;
// Centre of the top row. Rows go down by 115, so five of them sit at 600, 485, 370, 255 and 140.
constexpr float kFirstRowY = 600.0f;
constexpr float kRowStep = 115.0f;

// Null until the panel has been built, which both snapshots allow for.
AvatarsLoader* LoaderOf(const UIManager* ui) {
  return ui && ui->panelAvatars ? ui->panelAvatars->GetComponent<AvatarsLoader>() : nullptr;
}

}  // namespace

// Copies pointers out of `ui` and `players`, so `gManager`, the seats and the name fields must be
// set before this runs; later changes to them don't reach the loader. `ui` is also captured by
// reference in the back button and has to outlive the panel.
void BuildAvatarsPanel(engine::GameObject& canvas, UIManager& ui, PlayersManager& players) {
  ui.panelAvatars = &Panel(canvas, "panelAvatars", "PanelAvatars", false);
  engine::GameObject& panel = *ui.panelAvatars;
  auto& loader = panel.AddComponent<AvatarsLoader>();
  loader.gManager = ui.gManager;
  loader.player1 = players.player1;
  loader.player2 = players.player2;
  loader.player3 = players.player3;
  loader.player4 = players.player4;
  loader.playerOneName = players.playerOneName;
  loader.playerTwoName = players.playerTwoName;
  loader.playerThreeName = players.playerThreeName;
  loader.playerFourName = players.playerFourName;

  ui.textCoinsAvatars = &CoinCounter(panel, "textCoinsAvatars");
  ButtonAt(panel, "BackFromAvatars", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromAvatars(); });
  engine::Text& title = TextAt(panel, "avatarsTitle", {240, 690}, {400, 60}, "Avatars", 40);
  title.fontStyle = engine::Text::FontStyle::Bold;
  // Longer words shrink rather than run past the panel.
  title.bestFit = true;
  // The maximum is the title's own size, so the text goes from 40 down to 20 and never grows.
  title.bestFitMinSize = 20;
  title.bestFitMaxSize = title.fontSize;
  UiText::Mark(title, "avatars.title");

  // Centres the columns on a width of 480: (480 - 330) / 2 = 75, giving column centres at 75, 185,
  // 295 and 405.
  const float left = (480.0f - kCell * (kColumns - 1)) / 2.0f;
  for (int n = 1; n <= AvatarsLoader::kAvatarCount; ++n) {
    // Avatars count from 1, the grid from 0: number 6 lands in column 1, row 1, at (185, 485).
    int column = (n - 1) % kColumns;
    int row = (n - 1) / kColumns;
    engine::Vec2 at{left + kCell * static_cast<float>(column),
                    kFirstRowY - kRowStep * static_cast<float>(row)};
    engine::GameObject& o = panel.CreateChild(std::to_string(n));
    Rect(o, at, {kAvatarSize, kAvatarSize});
    auto& button = AddButton(o, AvatarsLoader::kAvatarPath + std::to_string(n), nullptr);
    // Added after the button exists because the handler passes the button itself to the loader.
    // Both captures refer to the components, not to loop variables, so they stay valid after this
    // function returns.
    button.onClick.AddListener([&loader, &button] { loader.OnClicked(button); });
    // Index n - 1 holds avatar n.
    loader.buttons[static_cast<std::size_t>(n - 1)] = &button;
  }

  // Created after the buttons, so it is drawn over them; taps go through it to the button below.
  engine::GameObject& frame = panel.CreateChild("selector");
  // Starts around avatar 1, the top left cell.
  Rect(frame, {left, kFirstRowY}, {kFrameSize, kFrameSize});
  loader.selector = &AddImage(frame, std::string(AvatarsLoader::kFramePath) + "1");
  loader.selector->raycastTarget = false;
}

// The frame path stays empty if the loader, its selector or the sprite is missing. The other two
// values are static and are reported even without a panel.
nlohmann::json AvatarsSnapshot(const UIManager* ui) {
  const AvatarsLoader* loader = LoaderOf(ui);
  std::string frame;
  if (loader && loader->selector && loader->selector->sprite)
    frame = loader->selector->sprite->path;
  return {{"forPlayer", AvatarsLoader::forPlayer},
          {"selectedAvatar", AvatarsLoader::selectedAvatar},
          {"frame", frame}};
}

// `seatIndex` counts from 0 while NameField takes a seat id from 1. Without a field the result is
// an empty name that is not read-only.
nlohmann::json AvatarsSeatSnapshot(const UIManager* ui, int seatIndex) {
  const AvatarsLoader* loader = LoaderOf(ui);
  const engine::InputField* field = loader ? loader->NameField(seatIndex + 1) : nullptr;
  return {{"nameText", field ? field->text() : std::string()},
          {"nameReadOnly", field && field->readOnly}};
}

}  // namespace brisquel
