/*
 * Draws a table of dice throws per seat and lets the winner panel swap its standings for it.
 * BuildDiceReport lays out the card once and stores pointers to the texts and rows in the
 * DiceReportView. Showing the view or tapping a tab leads to Refresh, which reads the counts for
 * the chosen scope from DiceReport, writes them into those texts and closes the gaps left by seats
 * without throws. On the winner panel, a small switch component keeps the report and the standings
 * from showing together.
 */
#include "scene/DiceReportView.h"

#include <string>
#include <vector>

#include "board/SeatShapes.h"
#include "localization/UiText.h"
#include "rules/DiceReport.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "scene/PanelChrome.h"
#include "scene/PanelKit.h"

namespace brisquel {

using namespace scenekit;

namespace {

constexpr engine::Color kCard{0.93f, 0.95f, 1.0f, 1};
constexpr engine::Color kTabOn{0.16f, 0.2f, 0.36f, 1};
constexpr engine::Color kTabOff{0.16f, 0.2f, 0.36f, 0.25f};
constexpr engine::Color kSoft{0.16f, 0.2f, 0.36f, 0.75f};
constexpr engine::Color kReplacedInk{0.72f, 0.24f, 0.1f, 1};
// These heights and widths are taken off the view's size first; the rows and the face columns
// share what is left, so changing one moves the others.
constexpr float kHeaderHeight = 34.0f;
constexpr float kFacesHeight = 30.0f;
constexpr float kNoteHeight = 46.0f;
constexpr float kSymbolColumn = 44.0f;
constexpr float kReplacedColumn = 78.0f;

// `at` is the centre of the box even though the text is left-aligned. To start at a given x, add
// half the width: the title's 16 + 60 with width 120 begins at 16.
engine::Text& LeftText(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                       engine::Vec2 size, const std::string& text, int fontSize,
                       engine::Color color) {
  engine::Text& t = TextAt(parent, name, at, size, text, fontSize, color);
  t.alignment = engine::Text::Alignment::MiddleLeft;
  t.wrap = false;
  return Fit(t, 9);
}

// Returns the tab's image because Refresh marks the chosen scope by recolouring it. The click
// handler keeps a reference to the report, which sits on the tab's parent view.
engine::Image& Tab(engine::GameObject& view, const std::string& name, engine::Vec2 at,
                   const std::string& caption, DiceReportView& report,
                   DiceReportView::Scope scope) {
  engine::GameObject& tab = ButtonAt(view, name, at, {118, 28}, "Sprites/button",
                                     [&report, scope] { report.Show(scope); });
  auto& image = *tab.GetComponent<engine::Image>();
  image.type = engine::Image::Type::Sliced;
  engine::GameObject& label = tab.CreateChild("label");
  Stretch(label);
  engine::Text& t = AddText(label, caption, 15, kWhite);
  t.fontStyle = engine::Text::FontStyle::Bold;
  t.wrap = false;
  Fit(t, 9);
  return image;
}

/// Switches the winner panel between its standings and the dice report.
class WinnerDiceSwitch : public engine::Component {
 public:
  engine::GameObject* report = nullptr;
  std::vector<engine::GameObject*> standings;
  engine::Image* button = nullptr;

  // Uses Show rather than Toggle, so a report left open when the panel was hidden is closed at the
  // next display.
  void OnEnable() override { Show(false); }
  // The report's own active flag is the state; there is no second flag to keep in step with it.
  void Toggle() { Show(!(report && report->activeSelf())); }
  void Show(bool shown) {
    // Activating the report runs its OnEnable, so it opens with current counts.
    if (report) report->SetActive(shown);
    for (engine::GameObject* o : standings) {
      if (o) o->SetActive(!shown);
    }
    // The button stays pressed while its report is open; a second tap closes it.
    if (button) button->color = shown ? engine::Color{0.62f, 0.62f, 0.62f, 1} : kWhite;
  }
};

}  // namespace

// "Ana", 12 and "fair" give "Ana · 12 throws · fair". An empty name drops its separator too, and
// exactly 1 gives "1 throw".
std::string DiceReportView::Summary(const std::string& name, std::int64_t throws,
                                    const char* verdict) {
  std::string out = name.empty() ? std::string() : name + " · ";
  out += std::to_string(throws) + (throws == 1 ? " throw · " : " throws · ");
  return out + verdict;
}

void DiceReportView::Show(Scope s) {
  scope = s;
  Refresh();
}

// Pointers are checked before use, so a call on a partly wired view fills what is there and leaves
// the rest alone.
void DiceReportView::Refresh() {
  if (matchTab) matchTab->color = scope == Scope::Match ? kTabOn : kTabOff;
  if (totalTab) totalTab->color = scope == Scope::Total ? kTabOn : kTabOff;
  // Counts visible rows, not seats, and so gives the next free place: if seats 2 and 4 threw, they
  // take the first and second places.
  int shown = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    if (!r.row) continue;
    int seat = static_cast<int>(i) + 1;
    // Seats are numbered from 1, while rows and allPlayers are indexed from 0.
    DiceCounts counts =
        scope == Scope::Match ? DiceReport::MatchCounts(seat) : DiceReport::TotalCounts(seat);
    bool threw = counts.Throws() > 0;
    r.row->SetActive(threw);
    // A hidden row keeps its old texts; they are rewritten before it can be seen with throws
    // again.
    if (!threw) continue;
    // The seats that threw follow each other from the top, in seat order.
    engine::RectTransform::Of(*r.row).anchoredPosition.y =
        firstRowY - rowStep * (static_cast<float>(shown) + 0.5f);
    ++shown;
    for (std::size_t f = 0; f < r.faces.size(); ++f) {
      // Index f holds face f + 1, matching the order of the column heads.
      if (r.faces[f]) r.faces[f]->text = std::to_string(counts.faces[f]);
    }
    if (r.replaced) r.replaced->text = std::to_string(counts.replaced);
    // The name is read from the seat's label on the board at each refresh. With no player or no
    // label it stays empty, and Summary leaves it out.
    const Player* player = PlayersManager::allPlayers[i];
    std::string name = player && player->playerName ? player->playerName->text : std::string();
    if (r.fairness) {
      r.fairness->text = Summary(name, counts.Throws(), DiceVerdictText(counts.Fairness().verdict));
    }
  }
  if (empty) empty->SetActive(shown == 0);
}

DiceReportView& BuildDiceReport(engine::GameObject& parent, const std::string& name,
                                engine::Vec2 at, engine::Vec2 size, DiceReportView::Scope scope,
                                const std::string& matchCaption) {
  engine::GameObject& view = parent.CreateChild(name);
  Rect(view, at, size);
  auto& card = AddImage(view, "Sprites/panel", kCard);
  card.type = engine::Image::Type::Sliced;
  card.raycastTarget = false;
  auto& report = view.AddComponent<DiceReportView>();
  // Set directly instead of through Show, since the tabs and rows that Refresh fills do not exist
  // yet.
  report.scope = scope;

  // The tabs at the top, the die's faces as the columns' heads, a row a seat, then the note.
  float top = size.y - kHeaderHeight / 2 - 4;
  LeftText(view, "diceTitle", {16 + 60, top}, {120, 28}, "Dice", 20, kInk).fontStyle =
      engine::Text::FontStyle::Bold;
  report.matchTab = &Tab(view, "diceThisMatch", {size.x - 194, top}, matchCaption, report,
                         DiceReportView::Scope::Match);
  report.totalTab = &Tab(view, "diceAllMatches", {size.x - 70, top}, "All matches", report,
                         DiceReportView::Scope::Total);

  // At width 404 the step is (404 - 44 - 78 - 16) / 6, about 44.3. The faces run from x = 52 to
  // 318, where the replaced column begins. Heads and rows both use faceX, which keeps the counts
  // under their faces.
  float faceStep = (size.x - kSymbolColumn - kReplacedColumn - 16) / 6.0f;
  auto faceX = [&](std::size_t f) {
    return 8 + kSymbolColumn + faceStep * (static_cast<float>(f) + 0.5f);
  };
  float replacedX = size.x - 8 - kReplacedColumn / 2;
  float headsY = size.y - kHeaderHeight - kFacesHeight / 2 - 4;
  engine::GameObject& heads = view.CreateChild("diceFaces");
  Stretch(heads);
  for (std::size_t f = 0; f < 6; ++f) {
    engine::GameObject& face = heads.CreateChild("face" + std::to_string(f + 1));
    Rect(face, {faceX(f), headsY}, {28, 28});
    AddImage(face, "Dices/diceModel1/diceResult/" + std::to_string(f + 1), kWhite).raycastTarget =
        false;
  }
  engine::Text& replacedHead = TextAt(heads, "replacedHead", {replacedX, headsY},
                                      {kReplacedColumn, 26}, "Replaced", 14, kReplacedInk);
  replacedHead.fontStyle = engine::Text::FontStyle::Bold;
  replacedHead.wrap = false;
  Fit(replacedHead, 9);

  // Heights count up from the bottom edge. At height 280 the rows start at 210 and each takes (210
  // - 46) / 4 = 41, so the fourth ends at 46, just where the note's strip begins. Refresh uses
  // these same two values to place the rows again.
  report.firstRowY = size.y - kHeaderHeight - kFacesHeight - 6;
  report.rowStep = (report.firstRowY - kNoteHeight) / 4.0f;
  for (std::size_t i = 0; i < report.rows.size(); ++i) {
    int seat = static_cast<int>(i) + 1;
    engine::GameObject& row = view.CreateChild("diceSeat" + std::to_string(seat));
    float h = report.rowStep;
    Rect(row, {size.x / 2, report.firstRowY - h * (static_cast<float>(i) + 0.5f)}, {size.x, h});
    // The tint is fixed to the seat: seats 1 and 3 have it wherever Refresh places their rows.
    auto& stripe = AddImage(row, "", {0.16f, 0.2f, 0.36f, i % 2 == 0 ? 0.07f : 0.0f});
    stripe.raycastTarget = false;
    auto& r = report.rows[i];
    r.row = &row;
    // Two lines share a row: at h = 41 the counts are centred near 27 and the words near 9.
    float countsY = h * 0.66f, wordsY = h * 0.22f;
    // The seat's symbol tells the seats apart without their colours.
    engine::GameObject& symbol = row.CreateChild("seatShape");
    Rect(symbol, {8 + kSymbolColumn / 2, h / 2}, {30, 30});
    AddImage(symbol, SeatShapes::SpritePath(seat), kWhite).raycastTarget = false;
    for (std::size_t f = 0; f < 6; ++f) {
      engine::Text& count = TextAt(row, "count" + std::to_string(f + 1), {faceX(f), countsY},
                                   {faceStep, h * 0.5f}, "0", 19, kInk);
      count.fontStyle = engine::Text::FontStyle::Bold;
      count.wrap = false;
      Fit(count, 9);
      r.faces[f] = &count;
    }
    engine::Text& replaced = TextAt(row, "replaced", {replacedX, countsY},
                                    {kReplacedColumn, h * 0.5f}, "0", 19, kReplacedInk);
    replaced.fontStyle = engine::Text::FontStyle::Bold;
    replaced.wrap = false;
    Fit(replaced, 9);
    r.replaced = &replaced;
    // The words start level with the first face column, at x = 52, and end 8 units before the
    // right edge.
    float wordsLeft = 8 + kSymbolColumn;
    float wordsWidth = size.x - wordsLeft - 8;
    r.fairness = &LeftText(row, "fairness", {wordsLeft + wordsWidth / 2, wordsY},
                           {wordsWidth, h * 0.4f}, "", 14, kSoft);
    // Rows stay hidden until Refresh finds throws for their seat.
    row.SetActive(false);
  }
  engine::Text& none = TextAt(view, "diceEmpty", {size.x / 2, report.firstRowY / 2 + 10},
                              {size.x - 32, 40}, "No throws yet", 18, kSoft);
  none.wrap = false;
  Fit(none, 10);
  // Keeps the object rather than the text, because Refresh switches the whole message on or off.
  report.empty = &none.gameObject();
  engine::Text& note = TextAt(
      view, "diceNote", {size.x / 2, kNoteHeight / 2 + 1}, {size.x - 32, kNoteHeight - 12},
      "Faces as the die drew them.\nReplaced: sixes the CPU strength rule changed.", 12, kSoft);
  note.wrap = true;
  Fit(note, 9);
  return report;
}

}  // namespace brisquel

namespace brisquel {

void AddWinnerDiceReport(engine::GameObject& winner) {
  // Over the standings and the coins, clear of the ribbon above and the buttons below.
  constexpr engine::Vec2 kAt{220, 252};
  DiceReportView& report = BuildDiceReport(winner, "diceReport", kAt, {404, 280},
                                           DiceReportView::Scope::Match, "This match");
  auto& toggle = winner.AddComponent<WinnerDiceSwitch>();
  toggle.report = &report.gameObject();
  // Looked up by name once, so both children must already be on the panel when this runs. Show
  // skips an entry that is null.
  toggle.standings = {winner.Find("standings"), winner.Find("coinsEarned")};
  engine::GameObject& button =
      IconButton(winner, "diceReportButton", {370, 582}, {112, 44}, "Sprites/Icons/stats", "Dice",
                 18, [&toggle] { toggle.Toggle(); });
  UiText::MarkLabel(button, "shop.dice");
  toggle.button = button.GetComponent<engine::Image>();
  // Starts closed, so the first tap on the button opens it.
  report.gameObject().SetActive(false);
}

}  // namespace brisquel
