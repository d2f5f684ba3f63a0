/*
 * Shows the leaderboard in place of the main menu and fills it from the local profile and the
 * provider's score list. The builder creates the service objects, the panel and a fixed set of
 * rows, then gives the services two callbacks: one opens the view, the other refreshes it when
 * scores change. Each refresh rewrites the texts and shows as many rows as there are scores, so no
 * row is created or destroyed after the build.
 */
#include "scene/LeaderboardPanel.h"

#include <string>

#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "scene/Panels.h"
#include "services/GameServicesManager.h"
#include "services/KTTrackingManager.h"
#include "services/LocalLeaderboard.h"
#include "services/ShareAndRate.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Used for the profile card and for each row; the text keeps the given name, so Refresh can find
// it in a row.
engine::Text& Score(engine::GameObject& card, const std::string& name, engine::Vec2 at,
                    int fontSize) {
  // The number ends at `at`, its coin right beside it.
  engine::Text& text =
      TextAt(card, name, {at.x - 60, at.y}, {120, fontSize * 1.6f}, "0", fontSize, kInk);
  text.alignment = engine::Text::Alignment::MiddleRight;
  text.fontStyle = engine::Text::FontStyle::Bold;
  text.wrap = false;
  engine::GameObject& coin = card.CreateChild(name + "Coin");
  // At x 354 and size 32 the number's box spans 234 to 354, and the coin, centred on 378 and about
  // 35 wide, starts near 360.
  Rect(coin, {at.x + fontSize * 0.75f, at.y}, {fontSize * 1.1f, fontSize * 1.1f});
  AddImage(coin, "Sprites/coin", kWhite).raycastTarget = false;
  return Fit(text, 12);
}

// Finds the text by its object name, so the names used in Refresh must match those given in the
// builder. A missing child or text is skipped silently.
void SetText(engine::GameObject& row, const char* name, const std::string& text) {
  if (engine::GameObject* o = row.Find(name)) {
    if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
  }
}

}  // namespace

void LeaderboardView::Open() {
  // Read before the menu is hidden; afterwards it would be false and Close would not bring the
  // menu back.
  fromMain = panelMain && panelMain->activeSelf();
  if (panelMain) panelMain->SetActive(false);
  gameObject().SetActive(true);
  // Activation already refreshes through OnEnable; this call also covers a panel that was active
  // before.
  Refresh();
}

void LeaderboardView::Close() {
  gameObject().SetActive(false);
  // The menu returns only if Open was the one to hide it.
  if (fromMain && panelMain) panelMain->SetActive(true);
  fromMain = false;
}

void LeaderboardView::OnEnable() {
  Refresh();
}

void LeaderboardView::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Close();
}

void LeaderboardView::Refresh() {
  if (profileName) profileName->text = LocalLeaderboard::ProfileName();
  if (profileScore) profileScore->text = std::to_string(LocalLeaderboard::Best());
  // No services or no provider gives a null board, which hides every row and leaves just the
  // profile.
  const LocalLeaderboard* board = services ? services->Provider() : nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    // With three scores, rows 0 to 2 are shown and 3 to 7 hidden; scores past the eighth are not
    // displayed.
    const bool shown = board && i < board->ServerScores().size();
    rows[i]->SetActive(shown);
    if (!shown) continue;
    const LeaderboardEntry& entry = board->ServerScores()[i];
    // The rank is the position in the list, so it relies on the provider's order; nothing is
    // sorted here.
    SetText(*rows[i], "rank", std::to_string(i + 1));
    SetText(*rows[i], "name", entry.name);
    SetText(*rows[i], "score", std::to_string(entry.score));
  }
}

void BuildLeaderboardPanel(engine::GameObject& canvas, UIManager& ui) {
  // The game services live on their own object, always active.
  engine::GameObject& servicesObject = canvas.CreateChild("GameServices");
  auto& services = servicesObject.AddComponent<GameServicesManager>();
  // The menu's share button finds this component through the object name GameServices.
  servicesObject.AddComponent<ShareAndRate>();
  canvas.CreateChild("KTTrackingManager").AddComponent<KTTrackingManager>();

  engine::GameObject& panel = Panel(canvas, "panelLeaderboard", nullptr, false);
  auto& view = panel.AddComponent<LeaderboardView>();
  view.services = &services;
  // Copied once, so the main menu must have been built by now.
  view.panelMain = ui.panelMain;
  BackButton(panel, "BackFromLeaderboard", [&view] { view.Close(); });
  UiText::Mark(PanelTitle(panel, "leaderboardTitle", "Leaderboard"), "menu.leaderboard");

  // The local profile, then the server's best scores.
  constexpr engine::Vec2 kCard{420, 110};
  engine::GameObject& profile = panel.CreateChild("profile");
  Rect(profile, {240, 590}, kCard);
  auto& card = AddImage(profile, "Sprites/panel", kWhite);
  card.type = engine::Image::Type::Sliced;
  card.raycastTarget = false;
  engine::GameObject& trophy = profile.CreateChild("icon");
  Rect(trophy, {58, kCard.y / 2}, {72, 72});
  AddImage(trophy, "Sprites/Icons/trophy", {0.93f, 0.69f, 0.13f, 1}).raycastTarget = false;
  view.profileName = &TextAt(profile, "profileName", {175, kCard.y / 2}, {130, 50}, "", 26, kInk);
  view.profileName->alignment = engine::Text::Alignment::MiddleLeft;
  view.profileName->wrap = false;
  Fit(*view.profileName, 12);
  view.profileScore = &Score(profile, "profileScore", {354, kCard.y / 2}, 32);

  constexpr engine::Vec2 kRow{420, 50};
  float y = 490.0f;
  for (std::size_t i = 0; i < LeaderboardView::kRows; ++i) {
    engine::GameObject& row = panel.CreateChild("row" + std::to_string(i + 1));
    Rect(row, {240, y}, kRow);
    auto& back = AddImage(row, "Sprites/panel", {1, 1, 1, 0.85f});
    back.type = engine::Image::Type::Sliced;
    back.raycastTarget = false;
    engine::Text& rank = TextAt(row, "rank", {34, kRow.y / 2}, {44, 40}, "", 22, kInk);
    rank.fontStyle = engine::Text::FontStyle::Bold;
    engine::Text& name = TextAt(row, "name", {170, kRow.y / 2}, {180, 40}, "", 22, kInk);
    name.alignment = engine::Text::Alignment::MiddleLeft;
    name.wrap = false;
    Fit(name, 10);
    Score(row, "score", {378, kRow.y / 2}, 22);
    // Hidden until Refresh has a score to put in it.
    row.SetActive(false);
    view.rows[i] = &row;
    // Rows are 50 high, so a step of 56 leaves a gap of 6. The eighth is centred at 490 - 7 * 56 =
    // 98.
    y -= 56.0f;
  }

  services.openLeaderboard = [&view] { view.Open(); };
  // A hidden view can ignore the change, because OnEnable reads the scores again when it opens.
  services.scoresChanged = [&view] {
    if (view.gameObject().activeInHierarchy()) view.Refresh();
  };
}

}  // namespace brisquel
