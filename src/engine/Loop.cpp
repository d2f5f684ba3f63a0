#include "engine/Loop.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

namespace engine {

void Loop::AdvanceClock(float realDelta) {
  float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  ++framesRun;
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += static_cast<double>(dt);
  Time::deltaTime = dt * Time::timeScale;
  Time::time += static_cast<double>(Time::deltaTime);
  Time::smoothDeltaTime = Time::frameCount == 1
                              ? Time::deltaTime
                              : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
}

int Loop::AccumulateFixed() {
  int steps = 0;
  fixedAccumulator += Time::deltaTime;
  while (fixedAccumulator >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
    fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedTime += static_cast<double>(Time::fixedDeltaTime);
    ++steps;
  }
  return steps;
}

void Loop::SkipFrame(float realDelta) {
  AdvanceClock(realDelta);
  AccumulateFixed();
}

bool Loop::Calm() const {
  const Scene& scene = *scenePtr;
  if (scene.HasPendingWork() || MainThread::Pending() > 0) return false;
  if (presenter && presenter->HasInput()) return false;
  if (changedAfterDrawing) return false;
  return !scene.steps().HasFrameWaits();
}

bool Loop::Quiet() const {
  return Calm() && !scenePtr->AnyUpdateNeedsFrames();
}

bool Loop::CanSkipFrame(float realDelta) const {
  if (!Quiet()) return false;
  const Scene& scene = *scenePtr;
  float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  // Work that only runs in fixed steps needs this frame only when a fixed step falls in it.
  if (scene.AnyFixedNeedsFrames() &&
      fixedAccumulator + dt * Time::timeScale >= Time::fixedDeltaTime) {
    return false;
  }
  auto deadline = scene.steps().NextDeadline();
  if (!deadline) return true;
  double after = Time::time + static_cast<double>(dt * Time::timeScale);
  return after < *deadline;
}

long Loop::Jump(float realDelta, long maxFrames) {
  jumpRanFrame = false;
  if (maxFrames <= 0) return 0;
  Scene& scene = *scenePtr;
  const float dt = std::clamp(realDelta, 0.0f, kMaxDelta);
  const float scaled = dt * Time::timeScale;
  const float fixedDt = Time::fixedDeltaTime;
  double deadline = scene.steps().NextDeadline().value_or(std::numeric_limits<double>::infinity());
  // A step due in the very next frame settles it before the longer questions are asked.
  const double next = Time::time + static_cast<double>(scaled);
  if (next >= deadline && !lean && !scene.steps().OnlyTickBy(next)) return 0;
  if (!Calm()) return 0;
  // Updates that need frames are run ahead too, for as many frames as each can tell are quiet.
  long frameRoom = maxFrames;
  const bool updateBusy = scene.AnyUpdateNeedsFrames();
  if (updateBusy) {
    frameRoom = scene.QuietFrames(scaled, dt, maxFrames);
    if (frameRoom <= 0) return 0;
  }
  // A post from another thread is delivered at the next frame run, as after any skipped frame.
  if (MainThread::Pending() > 0) return 0;
  // Ticks that nobody sees need not run: each chain of them becomes one wait, to the frame that
  // its last wait ends in on this jump's frames. From here every way out unfolds them.
  const bool folded = ticksUnseen && scene.steps().FoldTicks(Time::time, Time::frameCount,
                                                             static_cast<double>(scaled));
  if (folded) deadline = scene.steps().NextDeadline().value_or(deadline);
  // Fixed-step work may run ahead only while each frame's smoothed time stays what it is, so
  // that every physics step of the stretch moves by the same amount as the one before.
  const bool fixedBusy = scene.AnyFixedNeedsFrames();
  const FixedClock start{Time::time, fixedAccumulator, scaled, fixedDt};
  long quietSteps = std::numeric_limits<long>::max();
  if (fixedBusy) {
    bool steady = Time::frameCount > 0 &&
                  Time::smoothDeltaTime * 0.8f + scaled * 0.2f == Time::smoothDeltaTime;
    // Only as far ahead as the stretch can reach: no further than the next deadline.
    double reach = static_cast<double>(maxFrames) * static_cast<double>(scaled);
    // Ticks pass in the stretch; the next deadline that ends it is further on.
    if (deadline - Time::time < reach && !scene.steps().OnlyTickBy(deadline))
      reach = deadline - Time::time;
    double bound = (reach + static_cast<double>(fixedAccumulator)) / static_cast<double>(fixedDt);
    long limit =
        bound < static_cast<double>(kMaxCoastSteps) ? static_cast<long>(bound) + 1 : kMaxCoastSteps;
    quietSteps = steady && fixedDt > 0.0f ? scene.QuietFixedSteps(limit, start) : 0;
  }

  // The clock's few variables, stepped as AdvanceClock and AccumulateFixed step them.
  Clock c{Time::frameCount,
          Time::unscaledTime,
          Time::time,
          Time::fixedTime,
          Time::smoothDeltaTime,
          fixedAccumulator,
          0,
          0,
          framesRun};
  const bool smoothSteady = c.frameCount > 0 && c.smooth * 0.8f + scaled * 0.2f == c.smooth;
  double due = deadline;
  const Grid& g = GridFor(dt, scaled, fixedDt);
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const auto scaledWide = static_cast<double>(scaled);
  bool unfolded = !folded;
  // Ticks left unfolded, or run in passing, keep the stretch asking where they fall.
  bool ticksAhead = !ticksUnseen || scene.steps().TickAhead();
  while (c.frames < frameRoom) {
    long room = fixedBusy ? quietSteps - c.steps : std::numeric_limits<long>::max();
    // The frame that reaches `due` may end the stretch when its only work is a tick of a
    // WaitSecondsEach, run in passing, or in a lean run also when it is due steps, which end the
    // jump in passing. Asked for the latest time that frame can have, it holds for the frame.
    bool tick = false;
    if (ticksAhead && c.time + scaledWide >= due)
      tick = scene.steps().OnlyTickBy(c.time + scaledWide);
    else if (ticksAhead && due < kNever)
      tick = scene.steps().OnlyTickBy(due + scaledWide);
    const bool through = tick || lean;
    if (!through && c.time + scaledWide >= due) break;
    if (!StepClock(c, g, dt, scaled, fixedDt, smoothSteady, due, frameRoom - c.frames, room,
                   through))
      break;
    if (c.time < due) continue;
    Publish(c, dt, scaled);
    // Before anything runs in this frame, the folded ticks of the frames before it are done.
    if (!unfolded) {
      scene.steps().UnfoldTicks(c.frameCount);
      unfolded = true;
    }
    if (tick || (ticksAhead && scene.steps().OnlyTickBy(c.time))) {
      due = scene.steps().RunLoneTick();
      ticksAhead = true;
      continue;
    }
    Coast(c, start, dt, scaled, fixedBusy, updateBusy);
    RunDueSteps();
    jumpRanFrame = true;
    return c.frames;
  }
  // The next frame runs after the jump: the folded ticks of the frames moved over are done.
  if (!unfolded) scene.steps().UnfoldTicks(c.frameCount + 1);
  if (c.frames == 0) return 0;
  Publish(c, dt, scaled);
  Coast(c, start, dt, scaled, fixedBusy, updateBusy);
  return c.frames;
}

void Loop::Coast(const Clock& c, const FixedClock& start, float dt, float scaled, bool fixedBusy,
                 bool updateBusy) {
  // In a frame the fixed steps come before Update; what either writes, the other does not read.
  if (fixedBusy && c.steps > 0) scenePtr->CoastFixedSteps(c.steps, c.frames, start);
  if (updateBusy && c.frames > 0) scenePtr->CoastFrames(c.frames, scaled, dt);
}

void Loop::RunDueSteps() {
  // The phases of a frame that have work when nothing but steps is due, in their order: input
  // and starts have nothing, the fixed steps were run ahead, no Update needs the frame.
  Scene& scene = *scenePtr;
  Input::BeginFrame();
  scene.steps().ResumeDue();
  changedAfterDrawing = scene.steps().ResumeEndOfFrame() > 0;
  scene.RunDestroys();
}

namespace {

constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;

// For a positive normal `step`: the number of its lowest bit's parts in a second (a power of two)
// and `step` counted in them. False when there is none to count in.
bool Parts(double step, double& perSecond, std::int64_t& whole) {
  if (!(step > 0.0)) return false;
  auto bits = std::bit_cast<std::uint64_t>(step);
  int biased = static_cast<int>(bits >> 52) & 0x7ff;
  if (biased == 0 || biased == 0x7ff) return false;
  std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  int zeros = std::countr_zero(significand);
  int inverse = 1023 - (biased - 1075 + zeros);
  if (inverse < 1 || inverse > 2046) return false;
  perSecond = std::bit_cast<double>(static_cast<std::uint64_t>(inverse) << 52);
  whole = static_cast<std::int64_t>(significand >> zeros);
  return true;
}

// True when `start + k * step` is a double without rounding for every k from 0 to `count`: `start`
// is a whole number of the step's parts and the last sum stays below 2^53 of them. Then adding
// `step` k times one by one gives exactly `start + k * step`.
bool ExactRun(double start, double perSecond, std::int64_t step, long count) {
  double units = start * perSecond;
  if (!(units >= 0.0 && units < static_cast<double>(kExactLimit))) return false;
  auto whole = static_cast<std::int64_t>(units);
  return static_cast<double>(whole) == units && whole + count * step < kExactLimit;
}

// The frames, up to `frames`, stepped from `time` whose time stays below `due`; `time + k * wide`
// is exact up to `frames`.
long FramesBefore(double time, double wide, double perWide, double due, long frames) {
  double left = due - time;
  if (!(left < static_cast<double>(frames) * wide)) return frames;
  // A guess, then corrected with the exact sums.
  double guess = left * perWide;
  long k = guess > 0.0 ? std::min(frames, static_cast<long>(guess)) : 0;
  while (k > 0 && time + static_cast<double>(k) * wide >= due) --k;
  while (k < frames && time + static_cast<double>(k + 1) * wide < due) ++k;
  return k;
}

// StepClock's short stretches, where the scaled and unscaled clocks take the same steps from the
// same value and the smoothed time stands: one clock to step, and the frames counted at the end.
// `Through` steps the frame that reaches `due` as the last.
template <bool Through>
long StepSameClocks(double& time, double& fixedTime, float& accumulator, long& steps, float scaled,
                    float fixedDt, double due, long frames, long room) {
  const double wide = static_cast<double>(scaled);
  const double fixedWide = static_cast<double>(fixedDt);
  double t = time;
  double ft = fixedTime;
  float acc = accumulator;
  long n = steps;
  long moved = 0;
  for (; moved < frames; ++moved) {
    double after = t + wide;
    if (moved > 0 && (Through ? t : after) >= due) break;
    float next = acc + scaled;
    double nextFixed = ft;
    long taken = n;
    while (next >= fixedDt) {
      next -= fixedDt;
      nextFixed += fixedWide;
      ++taken;
    }
    if (taken > room) break;
    t = after;
    acc = next;
    ft = nextFixed;
    n = taken;
  }
  time = t;
  fixedTime = ft;
  accumulator = acc;
  steps = n;
  return moved;
}

}  // namespace

const Loop::Grid& Loop::GridFor(float dt, float scaled, float fixedDt) {
  if (grid.dt == dt && grid.scaled == scaled && grid.fixedDt == fixedDt) return grid;
  grid = Grid{dt, scaled, fixedDt};
  // Each frame takes at most one fixed step, from an accumulator below the fixed step, when the
  // largest float below the step plus a frame's time less the step is below the step again.
  const float below = std::bit_cast<float>(std::bit_cast<std::uint32_t>(fixedDt) - 1);
  grid.ok = fixedDt > 0.0f && scaled > 0.0f && dt > 0.0f && below + scaled - fixedDt < fixedDt &&
            Parts(static_cast<double>(scaled), grid.timeParts, grid.timeStep) &&
            Parts(static_cast<double>(fixedDt), grid.fixedParts, grid.fixedStep) &&
            Parts(static_cast<double>(dt), grid.unscaledParts, grid.unscaledStep);
  // Far below 2^63 for every count of a stretch.
  constexpr std::int64_t kMaxStep = std::int64_t{1} << 40;
  grid.ok = grid.ok && grid.timeStep < kMaxStep && grid.fixedStep < kMaxStep &&
            grid.unscaledStep < kMaxStep;
  grid.perWide = 1.0 / static_cast<double>(scaled);
  return grid;
}

bool Loop::StepClock(Clock& c, const Grid& g, float dt, float scaled, float fixedDt,
                     bool smoothSteady, double due, long frames, long room, bool through) {
  if (frames <= 0) return false;
  const bool same = scaled == dt && c.time == c.unscaledTime;
  // The common case: the smoothed time stands and each frame takes at most one fixed step. The
  // clocks then move by whole multiples of their steps without rounding, so only the accumulator
  // is stepped frame by frame and the rest is counted.
  // A short stretch (the few frames between two ticks of a die) costs less stepped frame by frame.
  if (g.ok && smoothSteady && room >= 0 && c.accumulator >= 0.0f && c.accumulator < fixedDt &&
      (due - c.time) * g.perWide >= kCountedStretch) {
    const double wide = static_cast<double>(scaled);
    long n = std::min(frames, kMaxStretch);
    if (ExactRun(c.time, g.timeParts, g.timeStep, n) &&
        ExactRun(c.fixedTime, g.fixedParts, g.fixedStep, n) &&
        (same || ExactRun(c.unscaledTime, g.unscaledParts, g.unscaledStep, n))) {
      long before = FramesBefore(c.time, wide, g.perWide, due, n);
      n = through ? std::min(before + 1, n) : std::max(before, 1L);
      float acc = c.accumulator;
      long steps = 0;
      long moved = 0;
      AccumulatorRun& run = *runs;
      // Out of room, the stretch ends about when the room's steps are spent; looked up that far
      // when it does end there.
      long reach = n;
      if (room < n) {
        double spent = (static_cast<double>(room) + 2.0) * static_cast<double>(fixedDt) /
                       static_cast<double>(scaled);
        if (spent + 2.0 < static_cast<double>(n)) reach = static_cast<long>(spent) + 2;
      }
      bool covered = run.Covers(scaled, fixedDt, c.run, reach, acc);
      if (covered && reach < n && run.Taken(c.run + reach) - run.Taken(c.run) <= room) {
        reach = n;
        covered = run.Covers(scaled, fixedDt, c.run, reach, acc);
      }
      if (covered) {
        const long base = run.Taken(c.run);
        moved = reach;
        if (room < reach && run.Taken(c.run + reach) - base > room) {
          // At most one step a frame: the last frame within room lies from `room` on.
          long within = room;
          long beyond = reach;
          while (beyond - within > 1) {
            long mid = within + (beyond - within) / 2;
            (run.Taken(c.run + mid) - base > room ? beyond : within) = mid;
          }
          moved = within;
        }
        acc = run.After(c.run + moved);
        steps = run.Taken(c.run + moved) - base;
      } else if (room >= n) {
        // No frame can run out of room: the accumulator alone, two frames a turn.
        for (; moved + 2 <= n; moved += 2) {
          acc += scaled;
          if (acc >= fixedDt) {
            acc -= fixedDt;
            ++steps;
          }
          acc += scaled;
          if (acc >= fixedDt) {
            acc -= fixedDt;
            ++steps;
          }
        }
        if (moved < n) {
          acc += scaled;
          if (acc >= fixedDt) {
            acc -= fixedDt;
            ++steps;
          }
          ++moved;
        }
      } else {
        for (; moved < n; ++moved) {
          float next = acc + scaled;
          if (next >= fixedDt) {
            if (steps == room) break;
            next -= fixedDt;
            ++steps;
          }
          acc = next;
        }
      }
      if (moved == 0) return false;
      const auto movedWide = static_cast<double>(moved);
      c.time += movedWide * wide;
      c.unscaledTime = same ? c.time : c.unscaledTime + movedWide * static_cast<double>(dt);
      c.fixedTime += static_cast<double>(steps) * static_cast<double>(fixedDt);
      c.accumulator = acc;
      c.frameCount += moved;
      c.steps += steps;
      c.frames += moved;
      c.run += moved;
      return true;
    }
  }
  if (smoothSteady && same && fixedDt > 0.0f) {
    long steps = 0;
    long moved = through ? StepSameClocks<true>(c.time, c.fixedTime, c.accumulator, steps, scaled,
                                                fixedDt, due, frames, room)
                         : StepSameClocks<false>(c.time, c.fixedTime, c.accumulator, steps, scaled,
                                                 fixedDt, due, frames, room);
    c.unscaledTime = c.time;
    c.frameCount += moved;
    c.steps += steps;
    c.frames += moved;
    c.run += moved;
    return moved > 0;
  }
  // The loop runs over locals so that the compiler keeps them in registers.
  std::int64_t frameCount = c.frameCount;
  double unscaledTime = c.unscaledTime;
  double time = c.time;
  double fixedTime = c.fixedTime;
  float smooth = c.smooth;
  float accumulator = c.accumulator;
  long steps = 0;
  long moved = 0;
  const double dtWide = static_cast<double>(dt);
  const double scaledWide = static_cast<double>(scaled);
  const double fixedWide = static_cast<double>(fixedDt);
  while (moved < frames) {
    double after = time + scaledWide;
    // The caller has asked about the first frame: it is before `due` or may reach it.
    if (moved > 0 && (through ? time : after) >= due) break;
    float acc = accumulator + scaled;
    double ft = fixedTime;
    long n = 0;
    while (acc >= fixedDt && fixedDt > 0.0f) {
      acc -= fixedDt;
      ft += fixedWide;
      ++n;
    }
    if (n > room - steps) break;
    ++frameCount;
    unscaledTime += dtWide;
    time = after;
    if (!smoothSteady) smooth = frameCount == 1 ? scaled : smooth * 0.8f + scaled * 0.2f;
    accumulator = acc;
    fixedTime = ft;
    steps += n;
    ++moved;
  }
  c.frameCount = frameCount;
  c.unscaledTime = unscaledTime;
  c.time = time;
  c.fixedTime = fixedTime;
  c.smooth = smooth;
  c.accumulator = accumulator;
  c.steps += steps;
  c.frames += moved;
  c.run += moved;
  return moved > 0;
}

void Loop::Publish(const Clock& c, float dt, float scaled) {
  Time::frameCount = c.frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime = c.unscaledTime;
  Time::deltaTime = scaled;
  Time::time = c.time;
  Time::smoothDeltaTime = c.smooth;
  Time::fixedTime = c.fixedTime;
  fixedAccumulator = c.accumulator;
  framesRun = c.run;
}

void Loop::Frame(float realDelta) {
  Scene& scene = *scenePtr;
  AdvanceClock(realDelta);

  // 1. Input, and the results posted from other threads.
  bool fromOutside = !lean || (presenter && presenter->HasInput()) || scene.HasPendingWork();
  Input::BeginFrame();
  if (presenter) presenter->PollInput(scene);
  fromOutside |= MainThread::Drain() > 0;

  // 2. Start of the components enabled since the last frame.
  scene.RunStarts();

  // 3. Fixed steps of scaled time, as many as the accumulated time asks.
  for (int i = AccumulateFixed(); i > 0; --i) scene.RunFixedUpdates();

  // 4. Update.
  if (fromOutside)
    scene.RunUpdates();
  else
    scene.RunUpdatesThatNeedFrames();

  // 5. Timed steps waiting on time, conditions or the next frame.
  scene.steps().ResumeDue();

  // 6. Drawing.
  if (presenter) presenter->Draw(scene);

  // 7. Timed steps waiting for the end of the frame.
  changedAfterDrawing = scene.steps().ResumeEndOfFrame() > 0;

  // 8. Deferred destroys.
  scene.RunDestroys();
}

}  // namespace engine
