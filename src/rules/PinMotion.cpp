#include "rules/PinMotion.h"

#include <bit>
#include <tuple>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "rules/BoardLayout.h"

#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"

namespace brisquel {

void PinMotion::FixedUpdate() {
  // The mask is read afresh after every pin: a pin struck in this step by a pin before it in the
  // order travels in this step too, as it would if every pin ran its own update.
  for (int slot = 0; slot < 16; ++slot) {
    std::uint32_t rest = static_cast<std::uint32_t>(awake) >> slot;
    if (rest == 0) break;
    slot += std::countr_zero(rest);
    Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!p || !p->Travelling()) {
      awake = static_cast<std::uint16_t>(awake & ~(1u << slot));
      continue;
    }
    if (p->Running()) p->PhysicsStep();
  }
}

namespace {

// Whether the pin's piece is drawn over all its siblings already, so that bringing it to the
// front changes nothing.
bool InFront(const Pin& p) {
  const engine::GameObject* parent = p.pin->parent();
  if (!parent) return true;
  for (const auto& sibling : parent->children()) {
    if (sibling.get() != p.pin && sibling->drawOrder >= p.pin->drawOrder) return false;
  }
  return true;
}

// A pin's coming physics steps on copies of its piece's position and scale, step by step as
// Pin::PhysicsStep runs them; stops before the first step that would do more than move them.
struct Coast {
  const Pin& p;
  engine::Vec2 position;
  engine::Vec2 scale;

  explicit Coast(const Pin& pin)
      : p(pin), position(pin.pin->localPosition), scale(pin.pin->localScale) {}

  // What each step of the stretch leaves besides the piece stays as the first step left it.
  bool CanStart() const {
    if (p.move && (!InFront(p) || p.pinAtStart || (p.selector && p.selector->activeSelf())))
      return false;
    if (p.goStart && !InFront(p)) return false;
    int struck = static_cast<int>(p.toEat.size());
    if ((p.PIN_START_GONE_HOME || p.PIN_GONE_HOME) && p.AllPinsAtYard() == struck) return false;
    return true;
  }

  // Waiting for struck pins, or aiming off the path, moves nothing.
  bool Moves() const { return (p.move && PathInRange()) || p.goHome || p.goStart; }

  bool PathInRange() const {
    return p.pinPos >= 0 && p.pinPos < static_cast<int>(p.player->waypoints.size());
  }

  // One physics step; false, with the copies undefined, when it is not a quiet one.
  bool Step() {
    float smooth = engine::Time::smoothDeltaTime;
    if (p.move && PathInRange()) {
      float step = p.speed * smooth;
      if (!(scale == p.newSize))
        scale = engine::MoveTowards(scale, p.newSize, Pin::kScaleRate * step);
      engine::Vec2 target = p.player->waypoints[static_cast<std::size_t>(p.pinPos)];
      position = engine::MoveTowards(position, target, step);
      if (BoardLayout::SameField(position, target)) return false;
    }
    if (p.goHome) {
      position = engine::MoveTowards(position, p.homePos, p.speed1 * smooth);
      if (BoardLayout::SameField(position, p.homePos)) return false;
    }
    if (p.goStart) {
      engine::Vec2 start = p.player->waypoints.front();
      position = engine::MoveTowards(position, start, p.speed1 * smooth);
      if (BoardLayout::SameField(position, start)) return false;
    }
    return true;
  }
};

// A pin whose physics step runs and does anything at all.
bool Moving(const Pin* p) {
  return p && p->Running() && !p->audioPlaying && p->Travelling();
}

}  // namespace

bool PinMotion::LaidFromHere(const Pin& p, const Trail& t) {
  return t.position == p.pin->localPosition && t.scale == p.pin->localScale &&
         t.smooth == engine::Time::smoothDeltaTime && t.speed == p.speed && t.speed1 == p.speed1 &&
         t.newSize == p.newSize && t.homePos == p.homePos && t.pinPos == p.pinPos &&
         t.move == p.move && t.goHome == p.goHome && t.goStart == p.goStart;
}

long PinMotion::QuietFixedSteps(long limit) const {
  long quiet = limit;
  for (std::uint32_t m = awake; m != 0 && quiet > 0; m &= m - 1) {
    int slot = std::countr_zero(m);
    const Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!Moving(p)) continue;
    Coast coast(*p);
    if (!coast.CanStart()) return 0;
    if (!coast.Moves()) continue;
    Trail& trail = trails[static_cast<std::size_t>(slot)];
    trail = {p->pin->localPosition,
             p->pin->localScale,
             engine::Time::smoothDeltaTime,
             p->speed,
             p->speed1,
             p->newSize,
             p->homePos,
             p->pinPos,
             p->move,
             p->goHome,
             p->goStart,
             std::move(trail.steps)};
    trail.steps.clear();
    long n = 0;
    while (n < quiet && coast.Step()) {
      trail.steps.emplace_back(coast.position, coast.scale);
      ++n;
    }
    quiet = n;
  }
  return quiet;
}

void PinMotion::CoastFixedSteps(long n) {
  float smooth = engine::Time::smoothDeltaTime;
  for (std::uint32_t m = awake; m != 0; m &= m - 1) {
    int slot = std::countr_zero(m);
    Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!Moving(p)) continue;
    Coast coast(*p);
    const Trail& trail = trails[static_cast<std::size_t>(slot)];
    if (n > 0 && static_cast<std::size_t>(n) <= trail.steps.size() && LaidFromHere(*p, trail)) {
      std::tie(coast.position, coast.scale) = trail.steps[static_cast<std::size_t>(n - 1)];
    } else {
      for (long i = 0; i < n; ++i) coast.Step();
    }
    p->pin->localPosition = coast.position;
    p->pin->localScale = coast.scale;
    // The step lengths the last of these steps left, as the pin's own steps leave them.
    if (p->move) Pin::step = p->speed * smooth;
    if (p->goHome || p->goStart) Pin::step1 = p->speed1 * smooth;
  }
}

bool PinMotion::NeedsFrames() const {
  for (std::uint32_t m = awake; m != 0; m &= m - 1) {
    const Pin* p = PlayersManager::allPins[static_cast<std::size_t>(std::countr_zero(m))];
    if (p && p->Running() && !p->audioPlaying && p->Travelling()) return true;
  }
  return false;
}

}  // namespace brisquel
