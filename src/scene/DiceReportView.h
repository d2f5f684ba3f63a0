#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brisquel {

/// The dice report on screen: for each seat that threw, how often each face came up (as the die
/// drew it), how many of its sixes the CPU strength rule replaced, and in plain words whether the
/// die looks fair; for this match or for all matches, chosen by two tabs. Fills itself each time
/// it is shown and when a tab is tapped.
class DiceReportView : public engine::Component {
 public:
  enum class Scope { Match, Total };

  struct Row {
    engine::GameObject* row = nullptr;
    std::array<engine::Text*, 6> faces{};
    engine::Text* replaced = nullptr;
    engine::Text* fairness = nullptr;
  };

  Scope scope = Scope::Match;
  std::array<Row, 4> rows{};
  engine::Image* matchTab = nullptr;
  engine::Image* totalTab = nullptr;
  /// Shown when no seat threw in the chosen scope.
  engine::GameObject* empty = nullptr;
  /// The top of the first row and the distance between rows, in the view's units.
  float firstRowY = 0.0f;
  float rowStep = 0.0f;

  void OnEnable() override { Refresh(); }
  void Show(Scope s);
  void Refresh();

  /// The words under a seat's counts: its name, its throws and the fairness verdict.
  static std::string Summary(const std::string& name, std::int64_t throws, const char* verdict);
};

/// Builds the report as `name` on `parent`, centred on `at`, `size` wide and tall (at least
/// 360 x 270 canvas units), starting on `scope`; `matchCaption` names the match tab ("This match"
/// on the winner panel, "Last match" on the statistics).
DiceReportView& BuildDiceReport(engine::GameObject& parent, const std::string& name,
                                engine::Vec2 at, engine::Vec2 size, DiceReportView::Scope scope,
                                const std::string& matchCaption);

/// The dice report of the winner panel `winner`: a "Dice" button at its top right opens the
/// report for this match in the place of the standings and the coins earned, and closes it again;
/// each display of the panel opens on the standings.
void AddWinnerDiceReport(engine::GameObject& winner);

}  // namespace brisquel
