#include "rules/PinMotion.h"

#include <bit>
#include <limits>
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

enum class Stride { Moved, Field, Stop };

bool SameBits(engine::Vec2 a, engine::Vec2 b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A pin's coming physics steps on a copy of its walk, step by step as Pin::PhysicsStep runs them.
// Between two fields of a move the piece goes as the seat's leg to the next field says, without
// being stepped: its place is worked out when the walk ends there.
struct Walker {
  const Pin& p;
  // Fields whose pause needs the clock's frames may be passed.
  bool pauses;
  PinWalk w;
  // What stays as it is over the stretch, read once.
  const engine::Vec2* path;
  int pathSize;
  float step;
  float scaleStep;
  float step1;
  int finalSide;
  bool fieldSound;
  bool move;
  bool goHome;
  bool goStart;
  engine::Vec2 newSize;
  // The seat's legs, or none to step every way; the leg under way and its steps so far, while
  // w keeps the piece where the leg started.
  PinMotion::Leg* legs;
  const PinMotion::Leg* leg = nullptr;
  int legStep = 0;

  Walker(const Pin& pin, bool pauses, PinMotion::Leg* seatLegs = nullptr)
      : p(pin),
        pauses(pauses),
        path(pin.player->waypoints.data()),
        pathSize(static_cast<int>(pin.player->waypoints.size())),
        step(pin.speed * engine::Time::smoothDeltaTime),
        scaleStep(Pin::kScaleRate * step),
        step1(pin.speed1 * engine::Time::smoothDeltaTime),
        finalSide(pin.player->finalSide),
        fieldSound(pin.FieldSoundOn()),
        move(pin.move),
        goHome(pin.goHome),
        goStart(pin.goStart),
        newSize(pin.newSize),
        legs(move && !goHome && !goStart ? seatLegs : nullptr) {
    w.position = pin.pin->localPosition;
    w.scale = pin.pin->localScale;
    w.pinPos = pin.pinPos;
    w.steps = pin.steps;
    w.sameField = pin.sameField;
  }

  // What each step of the stretch leaves besides the piece stays as the first step left it, or,
  // when the coast runs it afterwards (Pin::StepsRanAhead), as the coast leaves it.
  bool CanStart() const {
    if (!pauses && p.move &&
        (!InFront(p) || p.pinAtStart || (p.selector && p.selector->activeSelf())))
      return false;
    if (!pauses && p.goStart && !InFront(p)) return false;
    int struck = static_cast<int>(p.toEat.size());
    if ((p.PIN_START_GONE_HOME || p.PIN_GONE_HOME) && p.AllPinsAtYard() == struck) return false;
    return true;
  }

  // Waiting for struck pins, or aiming off the path, moves nothing.
  bool Moves() const { return (move && PathInRange()) || goHome || goStart; }

  bool PathInRange() const { return w.pinPos >= 0 && w.pinPos < pathSize; }

  // The steps of a move between two fields: the swelling and the piece's way, as MoveAlongPath
  // takes them.
  void Between(engine::Vec2& position, engine::Vec2& scale, engine::Vec2 target) const {
    if (!(scale == newSize)) scale = engine::MoveTowards(scale, newSize, scaleStep);
    position = engine::MoveTowards(position, target, step);
  }

  // The way from `from`, at scale 1, to `to`, stepped once and kept.
  PinMotion::Leg WayTo(engine::Vec2 from, engine::Vec2 to) const {
    PinMotion::Leg l{from, to, step, newSize, true, 0, {}, {}, {}};
    engine::Vec2 position = from;
    engine::Vec2 scale{1.0f, 1.0f};
    for (int j = 1; j <= PinMotion::kMaxLegSteps; ++j) {
      const engine::Vec2 lastPosition = position;
      const engine::Vec2 lastScale = scale;
      Between(position, scale, to);
      if (BoardLayout::SameField(position, to)) {
        l.steps = j;
        l.arrival = position;
        l.before = lastPosition;
        l.scaleBefore = lastScale;
        break;
      }
    }
    return l;
  }

  // On a field, at scale 1: the way to the next field, when the seat keeps it.
  void NextLeg() {
    leg = nullptr;
    legStep = 0;
    if (!legs || !PathInRange() || w.pinPos >= BoardLayout::kPathLength) return;
    PinMotion::Leg& l = legs[w.pinPos];
    const engine::Vec2 to = path[w.pinPos];
    if (!l.known || !SameBits(l.from, w.position) || !SameBits(l.to, to) ||
        std::bit_cast<std::uint32_t>(l.step) != std::bit_cast<std::uint32_t>(step) ||
        !SameBits(l.newSize, newSize)) {
      l = WayTo(w.position, to);
    }
    if (l.steps > 0) leg = &l;
  }

  // The piece where the leg under way has taken it.
  void Settle() {
    if (!leg) return;
    engine::Vec2 position = leg->from;
    engine::Vec2 scale{1.0f, 1.0f};
    for (int j = 0; j < legStep; ++j) Between(position, scale, leg->to);
    w.position = position;
    w.scale = scale;
    leg = nullptr;
    legStep = 0;
  }

  // Reaching a field with the piece at `position`; Stop, leaving the walk as it was, when that
  // is not a quiet step.
  Stride OnField(engine::Vec2 position, double frameTime) {
    // The move's last field settles it: a strike, a finish, the seat's decision.
    if (w.steps >= finalSide) return Stride::Stop;
    bool pause = !w.sameField && fieldSound;
    if (pause && !pauses) return Stride::Stop;
    w.position = position;
    w.scale = {1.0f, 1.0f};
    if (pause) {
      ++w.sounds;
      w.paused = true;
      w.resumeAt = frameTime + static_cast<double>(Pin::kFieldPause);
    }
    ++w.steps;
    ++w.pinPos;
    w.sameField = false;
    NextLeg();
    return Stride::Field;
  }

  // One physics step in the frame of time `frameTime`; Stop, leaving the walk as it was, when it
  // is not a quiet one.
  Stride Step(double frameTime) {
    if (w.paused) return Stride::Moved;
    if (leg) {
      if (legStep + 1 < leg->steps) {
        ++legStep;
        return Stride::Moved;
      }
      const PinMotion::Leg& l = *leg;
      Stride s = OnField(l.arrival, frameTime);
      if (s == Stride::Stop) {
        w.position = l.before;
        w.scale = l.scaleBefore;
        leg = nullptr;
        legStep = 0;
      }
      return s;
    }
    engine::Vec2 position = w.position;
    engine::Vec2 scale = w.scale;
    if (move && PathInRange()) {
      engine::Vec2 target = path[w.pinPos];
      Between(position, scale, target);
      if (BoardLayout::SameField(position, target)) return OnField(position, frameTime);
    }
    if (goHome) {
      position = engine::MoveTowards(position, p.homePos, step1);
      if (BoardLayout::SameField(position, p.homePos)) return Stride::Stop;
    }
    if (goStart) {
      engine::Vec2 start = path[0];
      position = engine::MoveTowards(position, start, step1);
      if (BoardLayout::SameField(position, start)) return Stride::Stop;
    }
    w.position = position;
    w.scale = scale;
    return Stride::Moved;
  }

  // Up to `limit` quiet steps, stepped on their own when no pause is passed, since frames do not
  // matter then; the walk after the last goes to `laid`, keyed by the steps.
  long RunSteps(long limit, PinMotion::Laid* laid) {
    long n = 0;
    while (n < limit && Step(0.0) != Stride::Stop) ++n;
    Settle();
    if (laid) *laid = {n, n, w};
    return n;
  }

  // Up to `limit` quiet steps in up to `maxFrames` frames of `start`, frame by frame, and the
  // frames without a step that follow the last; the walk is left as the last whole frame left it
  // and goes to `laid`, keyed by the frames. The clock is stepped as FixedClock::NextFrame steps
  // it, in locals; a pause ends in the first frame whose time reaches its deadline, and the piece
  // goes on from the next.
  long RunFrames(const engine::FixedClock& start, long limit, long maxFrames,
                 PinMotion::Laid* laid) {
    double time = start.time;
    float accumulator = start.accumulator;
    const float scaled = start.scaled;
    const float fixedDt = start.fixedDt;
    const auto wide = static_cast<double>(scaled);
    const bool fixedSteps = fixedDt > 0.0f;
    // The clock after the coming frame, and the fixed steps that frame takes.
    auto nextFrame = [&](double& t, float& a) {
      t = time + wide;
      a = accumulator + scaled;
      int k = 0;
      while (fixedSteps && a >= fixedDt) {
        a -= fixedDt;
        ++k;
      }
      return k;
    };
    long n = 0;
    long whole = 0;  // the steps of the whole frames
    long f = 0;
    for (; f < maxFrames; ++f) {
      if (leg && !w.paused) {
        // Between two fields: the frames go by and their steps are counted, up to the frame
        // whose steps reach the field or the limit.
        int left = leg->steps - 1 - legStep;
        for (; f < maxFrames; ++f) {
          double t;
          float a;
          int k = nextFrame(t, a);
          if (k > left || k > limit - n) break;
          left -= k;
          n += k;
          time = t;
          accumulator = a;
        }
        legStep = leg->steps - 1 - left;
        whole = n;
        if (f == maxFrames) break;
      }
      double t;
      float a;
      int k = nextFrame(t, a);
      if (k > 0) {
        if (n >= limit) break;
        if (k == 1) {
          // Most steps are inside a pause or between two fields; those go by without Step.
          if (w.paused) {
          } else if (leg && legStep + 1 < leg->steps) {
            ++legStep;
          } else if (Step(t) == Stride::Stop) {
            break;
          }
          ++n;
        } else if (!SeveralSteps(t, k, limit, n)) {
          break;
        }
      }
      whole = n;
      time = t;
      accumulator = a;
      if (w.paused && t >= w.resumeAt) w.paused = false;
    }
    Settle();
    if (laid) *laid = {f, whole, w};
    return n;
  }

  // The `k` steps of one frame; false, with the walk as the frame found it, when they do not all
  // run. `n` counts the steps that did.
  bool SeveralSteps(double frameTime, int k, long limit, long& n) {
    const PinWalk before = w;
    const PinMotion::Leg* beforeLeg = leg;
    const int beforeLegStep = legStep;
    for (int i = 0; i < k; ++i) {
      if (n >= limit || Step(frameTime) == Stride::Stop) {
        w = before;
        leg = beforeLeg;
        legStep = beforeLegStep;
        return false;
      }
      ++n;
    }
    return true;
  }
};

// A pin whose physics step runs and does anything at all.
bool Moving(const Pin* p) {
  return p && p->Running() && !p->audioPlaying && p->Travelling();
}

}  // namespace

bool PinMotion::PausesCoast(const Pin& p, const engine::FixedClock& clock) const {
  return coastPauses && clock.Advances() && p.FieldPauseIsShort();
}

PinMotion::From PinMotion::FromHere(const Pin& p, bool pauses, const engine::FixedClock& clock) {
  return {p.pin->localPosition,
          p.pin->localScale,
          engine::Time::smoothDeltaTime,
          p.speed,
          p.speed1,
          p.newSize,
          p.homePos,
          p.pinPos,
          p.steps,
          p.player->finalSide,
          p.move,
          p.goHome,
          p.goStart,
          p.sameField,
          pauses,
          p.FieldSoundOn(),
          clock};
}

long PinMotion::QuietFixedSteps(long limit, const engine::FixedClock& clock) const {
  long quiet = limit;
  for (std::uint32_t m = awake; m != 0 && quiet > 0; m &= m - 1) {
    int slot = std::countr_zero(m);
    const Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!Moving(p)) continue;
    Walker walker(*p, PausesCoast(*p, clock), legs[static_cast<std::size_t>(slot / 4)].data());
    if (!walker.CanStart()) return 0;
    if (!walker.Moves()) continue;
    Trail& trail = trails[static_cast<std::size_t>(slot)];
    trail.from = FromHere(*p, walker.pauses, clock);
    trail.laid = {};
    quiet = walker.pauses
                ? walker.RunFrames(clock, quiet, std::numeric_limits<long>::max(), &trail.laid)
                : walker.RunSteps(quiet, &trail.laid);
  }
  return quiet;
}

void PinMotion::CoastFixedSteps(long n, long frames, const engine::FixedClock& clock) {
  float smooth = engine::Time::smoothDeltaTime;
  for (std::uint32_t m = awake; m != 0; m &= m - 1) {
    int slot = std::countr_zero(m);
    Pin* p = PlayersManager::allPins[static_cast<std::size_t>(slot)];
    if (!Moving(p)) continue;
    Walker walker(*p, PausesCoast(*p, clock), legs[static_cast<std::size_t>(slot / 4)].data());
    const Trail& trail = trails[static_cast<std::size_t>(slot)];
    // A walk with pauses is told by its frames: a frame without a step may still end a pause.
    const long key = walker.pauses ? frames : n;
    const PinWalk* found = nullptr;
    if (n > 0 && trail.from == FromHere(*p, walker.pauses, clock)) {
      if (trail.laid.key == key && trail.laid.steps == n) found = &trail.laid.walk;
    }
    if (!found) {
      if (walker.pauses)
        walker.RunFrames(clock, n, frames, nullptr);
      else
        walker.RunSteps(n, nullptr);
    }
    const PinWalk& w = found ? *found : walker.w;
    if (walker.pauses) p->StepsRanAhead();
    p->pin->localPosition = w.position;
    p->pin->localScale = w.scale;
    if (w.pinPos != p->pinPos || w.paused || w.sounds > 0) p->CoastedOverFields(w);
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
