#include "engine/Steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

namespace {
bool IsFrameWait(WaitKind k) {
  return k == WaitKind::NextFrame || k == WaitKind::Until || k == WaitKind::EndOfFrame;
}

// The most frames one chain of ticks is followed over when it is folded; longer chains cost less
// ticked.
constexpr double kMaxFoldFrames = 4096.0;

// A wait of a WaitSecondsEach followed over frames that each add `frameTime` to the clock, as
// the loop adds it.
struct TickWalk {
  double time;
  std::int64_t frame;
  double deadline;
  std::int64_t waitFrame;
  int ticksDone;

  // Moves to the frame in which the wait ends, as StepScheduler::Due decides it: a later frame
  // than the wait's own (the walk stands at it or after it), whose time has reached the deadline.
  void ToWake(double frameTime) {
    do {
      time += frameTime;
      ++frame;
    } while (!(time >= deadline));
  }
  // The tick of the frame reached runs and the next wait begins there.
  void Tick(double seconds) {
    deadline = time + seconds;
    waitFrame = frame;
    ++ticksDone;
  }
};
}  // namespace

void SuspendStep(StepTask* task, std::coroutine_handle<> leaf, StepWait wait) {
  task->scheduler->Suspend(task, leaf, std::move(wait));
}

void SuspendStep(StepTask* task, std::coroutine_handle<> leaf, WaitKind kind, double deadline) {
  task->scheduler->Suspend(task, leaf, kind, deadline);
}

void WaitSeconds::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, WaitKind::Seconds, Time::time + static_cast<double>(seconds));
}

void WaitSecondsEach::await_suspend(Step::Handle h) {
  onTick(0);
  StepTask* task = h.promise().task;
  task->scheduler->SuspendTicking(task, h, std::move(*this));
}

void NextFrame::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, WaitKind::NextFrame, 0.0);
}

void WaitEndOfFrame::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, WaitKind::EndOfFrame, 0.0);
}

void WaitUntil::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, StepWait{WaitKind::Until, 0.0, std::move(pred)});
}

void WaitWhile::await_suspend(Step::Handle h) {
  auto p = std::move(pred);
  SuspendStep(h.promise().task, h, StepWait{WaitKind::Until, 0.0, [p] { return !p(); }});
}

StepScheduler::~StepScheduler() {
  Clear();
}

void StepScheduler::SetWait(StepTask& task, StepWait wait) {
  task.wait.until = std::move(wait.until);
  SetWait(task, wait.kind, wait.deadline);
}

void StepScheduler::SetWait(StepTask& task, WaitKind kind, double deadline) {
  if (task.countedFrameWait) {
    task.countedFrameWait = false;
    --frameWaits;
  }
  // A predicate is held only while it is waited on.
  if (kind != WaitKind::Until && task.wait.until) task.wait.until = nullptr;
  task.wait.kind = kind;
  task.wait.deadline = deadline;
  ++task.serial;
  if (task.cancelled) return;
  if (IsFrameWait(task.wait.kind)) {
    task.countedFrameWait = true;
    ++frameWaits;
  } else if (task.wait.kind == WaitKind::Seconds) {
    // Deadlines of stopped steps stay queued until they come up; rebuild before they pile up.
    if (deadlines.size() > 2 * tasks.size() + 64) {
      std::erase_if(deadlines, [this](const Deadline& d) { return !Fresh(d); });
      std::make_heap(deadlines.begin(), deadlines.end(), Later);
    }
    deadlines.push_back({task.wait.deadline, task.id, task.serial, &task});
    std::push_heap(deadlines.begin(), deadlines.end(), Later);
  }
}

void StepScheduler::DropStaleSlow() const {
  while (!deadlines.empty() && !Fresh(deadlines.front())) {
    std::pop_heap(deadlines.begin(), deadlines.end(), Later);
    deadlines.pop_back();
  }
}

void StepScheduler::Suspend(StepTask* task, std::coroutine_handle<> leaf, StepWait wait) {
  task->leaf = leaf;
  task->waitFrame = Time::frameCount;
  SetWait(*task, std::move(wait));
}

void StepScheduler::Suspend(StepTask* task, std::coroutine_handle<> leaf, WaitKind kind,
                            double deadline) {
  task->leaf = leaf;
  task->waitFrame = Time::frameCount;
  SetWait(*task, kind, deadline);
}

void StepScheduler::SuspendTicking(StepTask* task, std::coroutine_handle<> leaf,
                                   WaitSecondsEach each) {
  task->tick = std::move(each.onTick);
  task->tickSeconds = each.seconds;
  task->tickCount = each.count;
  task->ticksDone = 1;
  Suspend(task, leaf, WaitKind::Seconds, Time::time + static_cast<double>(*each.seconds));
}

void StepScheduler::Wake(StepTask& task) {
  if (task.tick && task.ticksDone < task.tickCount) {
    task.tick(task.ticksDone++);
    task.waitFrame = Time::frameCount;
    SetWait(task, WaitKind::Seconds, Time::time + static_cast<double>(*task.tickSeconds));
    return;
  }
  task.tick = nullptr;
  task.tickSeconds = nullptr;
  Resume(task);
  if (task.root.done() || task.cancelled) Finish(task.index);
}

bool StepScheduler::TickAhead() const {
  DropStale();
  if (deadlines.empty()) return false;
  const StepTask& t = *deadlines.front().task;
  return t.tick && t.ticksDone < t.tickCount;
}

bool StepScheduler::OnlyTickBy(double time) const {
  DropStale();
  if (deadlines.empty()) return false;
  const StepTask& t = *deadlines.front().task;
  if (!t.tick || t.ticksDone >= t.tickCount || t.running) return false;
  // The heap's second earliest is one of the first's two children; a stale one only ends a jump
  // early.
  for (std::size_t i = 1; i <= 2 && i < deadlines.size(); ++i) {
    if (deadlines[i].at <= time) return false;
  }
  return true;
}

double StepScheduler::RunLoneTick() {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (deadlines.empty()) return kNever;
  Deadline d = deadlines.front();
  StepTask& t = *d.task;
  if (d.at <= Time::time && Fresh(d) && Due(t) && t.tick && t.ticksDone < t.tickCount) {
    std::size_t queued = deadlines.size();
    ++walkDepth;
    t.tick(t.ticksDone++);
    --walkDepth;
    t.waitFrame = Time::frameCount;
    const double next = Time::time + static_cast<double>(*t.tickSeconds);
    if (deadlines.size() == queued && !t.cancelled && deadlines.front().task == &t &&
        deadlines.front().serial == t.serial) {
      // The next tick's wait takes the place of this one at the front, which moves down.
      t.wait.deadline = next;
      ++t.serial;
      deadlines.front() = {next, t.id, t.serial, &t};
      SiftDown();
    } else {
      // This wait's deadline goes stale with the new wait.
      SetWait(t, WaitKind::Seconds, next);
    }
  } else {
    ResumeDue();
  }
  DropStale();
  return deadlines.empty() ? kNever : deadlines.front().at;
}

bool StepScheduler::FoldTicks(double time, std::int64_t frame, double frameTime) {
  if (!(frameTime > 0.0)) return false;
  bool any = false;
  for (;;) {
    DropStale();
    if (deadlines.empty()) return any;
    StepTask& t = *deadlines.front().task;
    if (!t.tick || t.ticksDone >= t.tickCount || t.running || t.folded) return any;
    // Nothing runs until the unfold, so the seconds cannot change in between.
    const auto seconds = static_cast<double>(*t.tickSeconds);
    const int waits = t.tickCount - t.ticksDone + 1;
    const double first = std::max(t.wait.deadline - time, 0.0);
    const double span = first + static_cast<double>(waits - 1) * std::max(seconds, 0.0) +
                        static_cast<double>(waits) * frameTime;
    // A walk of a few frames, which ends: every deadline a number, and the clock still moving
    // well beyond the farthest the chain reaches.
    const double far = 2.0 * std::max(std::abs(time), std::abs(time + span));
    if (!(span <= kMaxFoldFrames * frameTime) || !(far + frameTime > far) || t.waitFrame > frame)
      return any;
    TickWalk w{time, frame, t.wait.deadline, t.waitFrame, t.ticksDone};
    while (w.ticksDone < t.tickCount) {
      w.ToWake(frameTime);
      w.Tick(seconds);
    }
    const TickWalk last = w;
    w.ToWake(frameTime);
    t.fold = {time,        frame,       frameTime,     seconds,       t.wait.deadline,
              t.waitFrame, t.ticksDone, last.deadline, last.waitFrame};
    t.folded = true;
    t.ticksDone = t.tickCount;
    t.waitFrame = last.waitFrame;
    // Waited on as the time of the frame it ends in, which the clock reaches on its own grid.
    t.wait.deadline = w.time;
    ++t.serial;
    deadlines.front() = {w.time, t.id, t.serial, &t};
    SiftDown();
    foldedTasks.push_back(&t);
    any = true;
  }
}

void StepScheduler::UnfoldTicks(std::int64_t frame) {
  for (StepTask* task : foldedTasks) {
    StepTask& t = *task;
    const StepTask::Fold& f = t.fold;
    t.folded = false;
    TickWalk w{0.0, 0, f.lastDeadline, f.lastTickFrame, t.tickCount};
    if (frame <= f.lastTickFrame) {
      // Stopped short of the last tick: the walk again, up to the first tick not yet due.
      w = {f.time, f.frame, f.deadline, f.waitFrame, f.ticksDone};
      for (TickWalk next = w; w.ticksDone < t.tickCount; w = next) {
        next.ToWake(f.frameTime);
        if (next.frame >= frame) break;
        next.Tick(f.seconds);
      }
    }
    t.ticksDone = w.ticksDone;
    t.waitFrame = w.waitFrame;
    if (!deadlines.empty() && deadlines.front().task == &t &&
        deadlines.front().serial == t.serial) {
      // An earlier time at the front keeps it earliest; the sift settles equal times by start.
      t.wait.deadline = w.deadline;
      ++t.serial;
      deadlines.front() = {w.deadline, t.id, t.serial, &t};
      SiftDown();
    } else {
      SetWait(t, WaitKind::Seconds, w.deadline);
    }
  }
  foldedTasks.clear();
}

void StepScheduler::SiftDown() {
  const std::size_t n = deadlines.size();
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) return;
    if (child + 1 < n && Later(deadlines[child], deadlines[child + 1])) ++child;
    if (!Later(deadlines[i], deadlines[child])) return;
    std::swap(deadlines[i], deadlines[child]);
    i = child;
  }
}

std::uint64_t StepScheduler::Start(Component* owner, Step step) {
  if (!step.Valid()) return 0;
  StepTask* raw = nullptr;
  if (!spare.empty()) {
    raw = spare.back();
    spare.pop_back();
  } else {
    pool.push_back(std::make_unique<StepTask>());
    raw = pool.back().get();
    raw->scheduler = this;
  }
  raw->id = nextId++;
  raw->owner = owner;
  if (owner) ++owner->heldSteps;
  raw->root = step.Release();
  raw->root.promise().task = raw;
  raw->leaf = raw->root;
  raw->waitFrame = 0;
  raw->running = false;
  raw->cancelled = false;
  raw->index = tasks.size();
  tasks.push_back(raw);
  ++walkDepth;
  Resume(*raw);
  --walkDepth;
  std::uint64_t id = raw->id;
  bool finished = raw->root.done() || raw->cancelled;
  if (finished) Finish(raw->index);
  if (walkDepth == 0) Compact();
  return finished ? 0 : id;
}

void StepScheduler::Resume(StepTask& task) {
  task.running = true;
  SetWait(task, WaitKind::None, 0.0);
  try {
    task.leaf.resume();
  } catch (...) {
    task.running = false;
    task.cancelled = true;
    cancelledRunning = true;
    throw;
  }
  task.running = false;
}

void StepScheduler::Release(StepTask& task) {
  task.root.destroy();
  task.root = {};
  task.leaf = {};
  SetWait(task, WaitKind::None, 0.0);
  if (task.owner) --task.owner->heldSteps;
  task.owner = nullptr;
  task.cancelled = false;
  task.tick = nullptr;
  task.tickSeconds = nullptr;
  if (task.folded) std::erase(foldedTasks, &task);
  task.folded = false;
  spare.push_back(&task);
}

void StepScheduler::Finish(std::size_t index) {
  StepTask* t = tasks[index];
  if (!t) return;
  tasks[index] = nullptr;
  needsCompact = true;
  Release(*t);
}

void StepScheduler::Stop(std::uint64_t id) {
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    StepTask* t = tasks[i];
    if (!t || t->id != id) continue;
    // A running step cannot be destroyed under its own feet; it ends at its next wait.
    if (t->running) {
      t->cancelled = true;
      cancelledRunning = true;
    } else {
      Finish(i);
    }
  }
  if (walkDepth == 0) Compact();
}

void StepScheduler::StopAll(const Component* owner) {
  if (owner && owner->heldSteps == 0) return;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    StepTask* t = tasks[i];
    if (!t || t->owner != owner) continue;
    if (t->running) {
      t->cancelled = true;
      cancelledRunning = true;
    } else {
      Finish(i);
    }
  }
  if (walkDepth == 0) Compact();
}

void StepScheduler::Clear() {
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i] && !tasks[i]->running) Finish(i);
  }
  Compact();
}

bool StepScheduler::Due(const StepTask& t) const {
  if (t.running || t.cancelled) return false;
  if (t.waitFrame >= Time::frameCount) return false;
  switch (t.wait.kind) {
    case WaitKind::Seconds:
      return Time::time >= t.wait.deadline;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Until:
      return t.wait.until();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
      return false;
  }
  return false;
}

void StepScheduler::ResumeInOrder(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    StepTask* t = tasks[i];
    if (!t || !Due(*t)) continue;
    Wake(*t);
  }
}

void StepScheduler::ResumeDeadlines() {
  // Without frame waits only a deadline can make a step due, and the clock stands still during
  // the walk: the steps due are those whose deadline has come, taken in start order.
  // Most often one step alone is due: the heap's next earliest, one of the front's two children,
  // is not.
  if (deadlines.empty() || deadlines.front().at > Time::time) return;
  const Deadline& front = deadlines.front();
  if (Fresh(front) && Due(*front.task) && (deadlines.size() < 2 || deadlines[1].at > Time::time) &&
      (deadlines.size() < 3 || deadlines[2].at > Time::time)) {
    StepTask* t = front.task;
    std::pop_heap(deadlines.begin(), deadlines.end(), Later);
    deadlines.pop_back();
    Wake(*t);
    return;
  }
  // Taken out of the member so that a walk inside a resumed step cannot clobber it.
  std::vector<std::pair<StepTask*, std::uint64_t>> due;
  due.swap(batch);
  due.clear();
  held.clear();
  while (!deadlines.empty() && deadlines.front().at <= Time::time) {
    Deadline d = deadlines.front();
    std::pop_heap(deadlines.begin(), deadlines.end(), Later);
    deadlines.pop_back();
    if (!Fresh(d)) continue;
    // A wait begun in this very frame is due from the next one on.
    if (d.task->waitFrame >= Time::frameCount)
      held.push_back(d);
    else
      due.emplace_back(d.task, d.serial);
  }
  for (const Deadline& d : held) {
    deadlines.push_back(d);
    std::push_heap(deadlines.begin(), deadlines.end(), Later);
  }
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first->id < b.first->id; });
  for (auto [t, serial] : due) {
    // Stopped, or stopped and reused by a step started since: not the wait that came due.
    if (t->serial != serial || !Due(*t)) continue;
    Wake(*t);
  }
  due.clear();
  batch.swap(due);
}

void StepScheduler::ResumeDue() {
  ++walkDepth;
  try {
    if (frameWaits == 0)
      ResumeDeadlines();
    else
      ResumeInOrder(tasks.size());
  } catch (...) {
    --walkDepth;
    throw;
  }
  --walkDepth;
  if (walkDepth == 0) Compact();
}

std::size_t StepScheduler::ResumeEndOfFrame() {
  if (frameWaits == 0) return 0;
  ++walkDepth;
  std::size_t n = tasks.size();
  std::size_t resumed = 0;
  try {
    for (std::size_t i = 0; i < n; ++i) {
      StepTask* t = tasks[i];
      if (!t || t->running || t->cancelled || t->wait.kind != WaitKind::EndOfFrame) continue;
      Resume(*t);
      ++resumed;
      if (t->root.done() || t->cancelled) Finish(t->index);
    }
  } catch (...) {
    --walkDepth;
    throw;
  }
  --walkDepth;
  if (walkDepth == 0) Compact();
  return resumed;
}

void StepScheduler::Compact() {
  // Cancelled steps that were running when stopped end here, once they have suspended.
  if (cancelledRunning) {
    cancelledRunning = false;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      if (!tasks[i] || !tasks[i]->cancelled) continue;
      if (tasks[i]->running)
        cancelledRunning = true;
      else
        Finish(i);
    }
  }
  if (!needsCompact) return;
  std::erase(tasks, nullptr);
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i]->index = i;
  needsCompact = false;
}

std::size_t StepScheduler::PendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks.begin(), tasks.end(), [](auto* t) { return t && !t->cancelled; }));
}

std::size_t StepScheduler::PendingCount(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [owner](auto* t) {
    return t && !t->cancelled && t->owner == owner;
  }));
}

bool StepScheduler::IsPending(std::uint64_t id) const {
  return std::any_of(tasks.begin(), tasks.end(),
                     [id](auto* t) { return t && !t->cancelled && t->id == id; });
}

std::optional<double> StepScheduler::NextDeadline() const {
  DropStale();
  if (deadlines.empty()) return std::nullopt;
  return deadlines.front().at;
}

}  // namespace engine
