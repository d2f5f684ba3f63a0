/*
 * Builds the statistics panel: a title bar with the coin counter, five cards and a dice report.
 * The cards are driven by a table, which also says which LocalStats field receives the text object
 * of each count. The panel is created first because everything else is attached to it, and the
 * LocalStats component before the loop that fills its pointers.
 */
#include "scene/Panels.h"

#include "app/UIManager.h"
#include "localization/UiText.h"
#include "rules/LocalStats.h"
#include "scene/DiceReportView.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

namespace {

// One card's recipe: child names, icon path, the English caption with its localization key, and
// the place to store the count's text.
struct Counter {
  const char* row;
  const char* icon;
  const char* caption;
  const char* key;
  const char* text;
  // A pointer to member: it names a field of LocalStats without an object, and is joined to the
  // component in the loop.
  engine::Text* LocalStats::*field;
};

// The order here is the order on screen, from top to bottom. A new entry also needs room above the
// dice report.
constexpr Counter kCounters[] = {
    {"rowSix", "Sprites/Stats/six", "Sixes thrown", "stats.six", "sixText", &LocalStats::sixText},
    {"rowEat", "Sprites/Stats/eat", "Pins captured", "stats.eat", "eatHappyText",
     &LocalStats::eatHappyText},
    {"rowEaten", "Sprites/Stats/eaten", "Pins lost", "stats.eaten", "eatSadText",
     &LocalStats::eatSadText},
    {"rowWin", "Sprites/Stats/win", "Wins", "stats.win", "winText", &LocalStats::winText},
    {"rowLose", "Sprites/Stats/lose", "Losses", "stats.lose", "loseText", &LocalStats::loseText},
};

}  // namespace

void BuildStatsPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelLocalStats = &Panel(canvas, "panelLocalStats", "PanelLocalStats", false);
  engine::GameObject& panel = *ui.panelLocalStats;
  auto& stats = panel.AddComponent<LocalStats>();
  // The callback keeps a reference to ui, which must therefore outlive the button.
  BackButton(panel, "BackFromLocalStats", [&ui] { ui.BackFromLocalStats(); });
  ui.textCoinsStats = &CoinCounter(panel, "textCoinsStats");
  UiText::Mark(PanelTitle(panel, "statsTitle", "Statistics"), "stats.title");

  // One card a counter: its picture, what it counts and the count; the dice report under them.
  constexpr engine::Vec2 kCard{420, 56};
  // Card centres run 628, 566, 504, 442 and 380. The step of 62 leaves a gap of 6 between cards 56
  // high.
  float y = 628.0f;
  for (const Counter& c : kCounters) {
    engine::GameObject& row = panel.CreateChild(c.row);
    Rect(row, {240, y}, kCard);
    auto& card = AddImage(row, "Sprites/panel", kWhite);
    card.type = engine::Image::Type::Sliced;
    card.raycastTarget = false;
    engine::GameObject& icon = row.CreateChild("icon");
    Rect(icon, {44, kCard.y / 2}, {48, 48});
    AddImage(icon, c.icon, kWhite).raycastTarget = false;
    engine::Text& caption =
        TextAt(row, "caption", {190, kCard.y / 2}, {220, 40}, c.caption, 22, kInk);
    caption.alignment = engine::Text::Alignment::MiddleLeft;
    caption.wrap = false;
    Fit(caption, 14);
    UiText::Mark(caption, c.key);
    engine::Text& count = TextAt(row, c.text, {350, kCard.y / 2}, {100, 44}, "0", 28, kInk);
    count.alignment = engine::Text::Alignment::MiddleRight;
    count.fontStyle = engine::Text::FontStyle::Bold;
    count.wrap = false;
    Fit(count, 14);
    // Hands the new text to the component; without this the field would not point at the count
    // just built.
    stats.*c.field = &count;
    y -= 62.0f;
  }
  BuildDiceReport(panel, "diceReport", {240, 178}, {420, 322}, DiceReportView::Scope::Total,
                  "Last match");
}

}  // namespace brisquel
