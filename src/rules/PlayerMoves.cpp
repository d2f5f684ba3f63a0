// Which of the seat's pins may use the throw: the finish-lane block, the counts the decision
// tables take, the pins a person may choose and the CPU's choice, under the three rule sets.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "rules/BoardLayout.h"
#include "rules/MatchSettings.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"

namespace brisquel {

namespace {
// Positions 0 to 39 are the shared track, 40 to 43 the seat's own finish lane.
constexpr int kLastTrackField = 39;
constexpr int kFirstFinishField = 40;

// The result may lie beyond the path's end, so callers check the range before using it as an
// index.
int Target(const Player& seat, const Pin& p) {
  return p.pinPos + seat.finalSide;
}
bool Obliged() {
  return MatchSettings::GAME_MODE == 2 || MatchSettings::GAME_MODE == 3;
}
bool MustStrike() {
  return MatchSettings::GAME_MODE == 3;
}
}  // namespace

// Only landing on an own pin is ruled out; passing over one on the track is allowed. With pins on
// 5 and 9, a 4 stops the first. Yard pins stand at 0 and so block nothing once a die has been
// thrown. Whether the pin is in the yard or would overrun the path is left to the callers.
bool Player::PinCanMove(const Pin& pin) const {
  int target = Target(*this, pin);
  return std::none_of(pins.begin(), pins.end(),
                      [target](const Pin* p) { return p->pinPos == target; });
}

// In the finish lane pins cannot be jumped. With 41 occupied, a pin on 38 that throws 4 aims at 42
// and is blocked, while a target up to 39 is not. The flags depend on the current throw, so the
// marking and counting methods refresh them before reading them.
void Player::PinHaveObsticale() {
  if (ocupiedPositions.empty()) return;
  for (Pin* p : pins) {
    int target = Target(*this, *p);
    bool blocked = false;
    if (target >= kFirstFinishField) {
      for (int taken : ocupiedPositions) {
        if (taken == target || (taken > p->pinPos && taken < target)) blocked = true;
      }
    }
    p->pinHaveObsticale = blocked;
  }
}

bool Player::HavePinOnStart() const {
  return std::any_of(pins.begin(), pins.end(), [](const Pin* p) { return p->pinAtStart; });
}

int Player::GetPinPosition(const Pin& pin) const {
  if (std::find(pins.begin(), pins.end(), &pin) == pins.end()) {
    // Asking for another seat's pin is a programming error, not a case to answer with a default
    // position.
    throw std::logic_error("Invalid pin at GetPinPosition");
  }
  return pin.pinPos;
}

int Player::GetPinsAtYardCount() {
  int count = 0;
  for (Pin* p : pins) {
    if (!p->pinAtYard) continue;
    ++count;
    // The last yard pin in order wins. With an empty yard the old pointer stays, so it is
    // meaningful only after a count of at least 1.
    lastHomePin = p;
  }
  return count;
}

// Yard pins count as well, so 4 means that no pin is still under way.
int Player::GetPinsFinalCount() const {
  return static_cast<int>(std::count_if(
      pins.begin(), pins.end(), [](const Pin* p) { return p->pinFinalPos || p->pinAtYard; }));
}

int Player::GetPinsAtFinishCount() const {
  return static_cast<int>(
      std::count_if(pins.begin(), pins.end(), [](const Pin* p) { return p->pinAtFinish; }));
}

bool Player::StrikePair(const Pin& own, const Pin& other) const {
  if (other.pinAtYard || other.pinAtFinish) return false;
  if (!other.gameObject().activeInHierarchy()) return false;
  if (own.pinAtYard) return false;
  int target = Target(*this, own);
  // This must come before the lookup in waypoints, as a target can lie past its end. It also rules
  // out strikes from the finish lane: a pin on 36 that throws 4 reaches 40 and strikes nobody.
  if (target > kLastTrackField) return false;
  // Fields are compared by their place on the board, because each seat numbers its own path and
  // equal indices of two seats need not be the same field.
  return BoardLayout::SameField(waypoints[static_cast<std::size_t>(target)],
                                other.GetPosition(other.pinPos));
}

// Other seats' pins in allPins order (their seat read from the tag), and this seat's pins in
// order for each; stops when fn returns false.
template <class Fn>
void Player::ForEachStrikePair(Fn fn) const {
  const std::string own = std::to_string(playerId);
  for (Pin* other : PlayersManager::allPins) {
    if (!other || other->gameObject().tag == own) continue;
    for (std::size_t i = 0; i < pins.size(); ++i) {
      if (StrikePair(*pins[i], *other) && !fn(static_cast<int>(i))) return;
    }
  }
}

// Pairs are counted, not distinct pins: an own pin whose target holds two opposing pins counts
// twice. PerformDiceAction only asks whether the result is 0.
int Player::GetPinsCanEatCount() const {
  int count = 0;
  ForEachStrikePair([&count](int) {
    ++count;
    return true;
  });
  return count;
}

bool Player::FirstOnStartCanMove(int& index) const {
  for (std::size_t i = 0; i < pins.size(); ++i) {
    if (!pins[i]->pinAtStart) continue;
    // The first pin found on the start decides; if it is stuck, no later one is tried and `index`
    // stays untouched.
    if (!PinCanMove(*pins[i])) return false;
    index = static_cast<int>(i);
    return true;
  }
  return false;
}

void Player::Mark(Pin& pin) {
  if (pin.selector) pin.selector->SetActive(true);
  pin.SetTouchable(true);
  pin.pinSelectable = true;
}

void Player::Unmark(Pin& pin) {
  if (pin.selector) pin.selector->SetActive(false);
  pin.SetTouchable(false);
  pin.pinSelectable = false;
}

// The duties are tried in order: strike, then leave the start, then a free choice, and the first
// that applies hides the rest. `dice` must equal finalSide, because the landing tests use
// finalSide while the six and range tests use `dice`.
int Player::MarkPins(int dice) {
  for (Pin* p : PlayersManager::allPins) {
    if (p) p->SetTouchable(false);
  }
  PinHaveObsticale();
  int count = 0;
  if (MustStrike()) {
    ForEachStrikePair([this, &count](int i) {
      Mark(*pins[static_cast<std::size_t>(i)]);
      ++count;
      return true;
    });
    if (count > 0) return count;
  }
  int onStart = 0;
  if (Obliged() && FirstOnStartCanMove(onStart)) {
    // A pin that has just entered must leave the start field when it can.
    Mark(*pins[static_cast<std::size_t>(onStart)]);
    return 1;
  }
  auto movable = [this, dice](const Pin& p) {
    // The landing position must stay within the path: from 40 a 3 reaches 43, the last one, and a
    // 4 is too much.
    return PinCanMove(p) && !p.pinAtYard && p.pinPos + dice < BoardLayout::kPathLength &&
           !p.pinHaveObsticale;
  };
  if (dice != 6) {
    for (Pin* p : pins) {
      if (movable(*p)) {
        Mark(*p);
        ++count;
      } else {
        Unmark(*p);
      }
    }
    return count;
  }
  bool pinOnStart = HavePinOnStart();
  bool yardTaken = std::any_of(pins.begin(), pins.end(), [](const Pin* p) { return p->pinAtYard; });
  for (Pin* p : pins) {
    if (pinOnStart) {
      // Nobody enters while the seat's own pin stands on its start field.
      if (movable(*p)) {
        Mark(*p);
        ++count;
      } else {
        Unmark(*p);
      }
    } else if (yardTaken && Obliged()) {
      // Under rule sets 2 and 3 a six with a free start field must bring a pin in, so only yard
      // pins are offered.
      if (p->pinAtYard) {
        Mark(*p);
        ++count;
      } else {
        Unmark(*p);
      }
    } else {
      if (MatchSettings::GAME_MODE == 1) {
        if (p->pinAtYard) {
          Mark(*p);
          ++count;
        } else {
          Unmark(*p);
        }
      }
      // A yard pin passes this test too (its position is 0), so under rule set 1 it counts
      // twice and a person always taps that choice.
      if (PinCanMove(*p) && p->pinPos + 6 < BoardLayout::kPathLength && !p->pinHaveObsticale) {
        Mark(*p);
        ++count;
      } else if (Obliged()) {
        // Rule set 1 must skip this. A yard pin fails the test above when an own pin stands on 6,
        // and unmarking it would take back the entry just offered.
        Unmark(*p);
      }
    }
  }
  return count;
}

// Follows the same order of duties as MarkPins, but collects the candidates for the automatic
// choice. Selectors and touch are set only for the strike and start duties.
int Player::GetMovablePinsCount() {
  movablePins.clear();
  PinHaveObsticale();
  int count = 0;
  if (MustStrike()) {
    ForEachStrikePair([this, &count](int i) {
      Pin* p = pins[static_cast<std::size_t>(i)];
      Mark(*p);
      movablePins.push_back(p);
      ++count;
      return true;
    });
    if (count > 0) return count;
  }
  int onStart = 0;
  if (Obliged() && FirstOnStartCanMove(onStart)) {
    // movablePins stays empty here; the caller finds the pin through GetFirstMovablePin, which
    // checks the start as well.
    Mark(*pins[static_cast<std::size_t>(onStart)]);
    return 1;
  }
  bool yardTaken = std::any_of(pins.begin(), pins.end(), [](const Pin* p) { return p->pinAtYard; });
  // A six that could bring a pin in leaves nothing to choose automatically.
  bool sixToEnter = finalSide == 6 && !HavePinOnStart() && yardTaken;
  for (Pin* p : pins) {
    if (sixToEnter || !PinCanMove(*p)) continue;
    if (p->pinAtYard || p->pinPos + finalSide >= BoardLayout::kPathLength) continue;
    if (p->pinHaveObsticale) continue;
    if (std::find(movablePins.begin(), movablePins.end(), p) != movablePins.end()) continue;
    movablePins.push_back(p);
    ++count;
  }
  return count;
}

// Repeats the order of GetMovablePinsCount, so that a count of 1 and the index found here mean the
// same pin.
int Player::GetFirstMovablePin() {
  PinHaveObsticale();
  int found = -1;
  if (MustStrike()) {
    ForEachStrikePair([&found](int i) {
      found = i;
      // Returning false ends the search at the first strike.
      return false;
    });
    if (found >= 0) return found;
  }
  if (Obliged()) {
    for (std::size_t i = 0; i < pins.size(); ++i) {
      if (PinCanMove(*pins[i]) && pins[i]->pinAtStart) return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const Pin& p = *pins[i];
    if (PinCanMove(p) && !p.pinAtYard && p.pinPos + finalSide < BoardLayout::kPathLength &&
        !p.pinHaveObsticale) {
      return static_cast<int>(i);
    }
  }
  // This 0 looks the same as a real answer for the first pin, so callers make sure beforehand that
  // something can move.
  return 0;
}

Pin* Player::FurthestMovablePin() {
  if (movablePins.empty()) return nullptr;
  Pin* choice = movablePins.front();
  int best = 0;
  for (Pin* p : movablePins) {
    // The strict comparison keeps the earlier pin among equals: for positions 12, 30, 30 the
    // second is chosen. If none is beyond 0, the front one stays.
    if (p->pinPos > best) {
      choice = p;
      best = p->pinPos;
    }
  }
  if (choice->selector) choice->selector->SetActive(true);
  return choice;
}

}  // namespace brisquel
