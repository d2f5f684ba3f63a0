#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Step.h"

namespace engine {

class Component;
class StepScheduler;

/// One started step: its coroutine, its owner and what it waits for now.
struct StepTask {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  StepScheduler* scheduler = nullptr;
  Step::Handle root;
  std::coroutine_handle<> leaf;
  StepWait wait;
  std::int64_t waitFrame = 0;
  /// Changes at every wait and reuse, so that a deadline queued for an earlier wait is stale.
  std::uint64_t serial = 0;
  /// Its place in the scheduler's list; kept up to date when the list is compacted.
  std::size_t index = 0;
  /// A WaitSecondsEach in progress: its tick, the seconds it reads and the ticks run so far.
  std::function<void(int)> tick;
  const float* tickSeconds = nullptr;
  int tickCount = 0;
  int ticksDone = 0;
  /// Its ticks are folded into one wait (StepScheduler::FoldTicks): the wait they began from, on
  /// the clock of the frame they were folded at, and the last wait they lead to.
  struct Fold {
    double time = 0.0;
    std::int64_t frame = 0;
    double frameTime = 0.0;
    double seconds = 0.0;
    double deadline = 0.0;
    std::int64_t waitFrame = 0;
    int ticksDone = 0;
    double lastDeadline = 0.0;
    std::int64_t lastTickFrame = 0;
  };
  Fold fold;
  bool folded = false;
  bool running = false;
  bool cancelled = false;
  // Counted among the steps that wait on a frame or a condition.
  bool countedFrameWait = false;
};

/// Keeps every pending step and resumes each when its wait is over. Owned by the scene; walked by
/// the loop at its fixed points of the frame. Deadlines sit in a heap and the steps that wait on
/// frames are counted, so that the next thing due is known without a walk; steps due in the same
/// frame resume in the order they were started, whichever way they are found.
class StepScheduler {
 public:
  StepScheduler() = default;
  StepScheduler(const StepScheduler&) = delete;
  StepScheduler& operator=(const StepScheduler&) = delete;
  ~StepScheduler();

  /// Runs the step to its first wait; returns its id, or 0 when it finished at once.
  std::uint64_t Start(Component* owner, Step step);
  void Stop(std::uint64_t id);
  void StopAll(const Component* owner);
  /// Destroys every step without running any more of it.
  void Clear();

  /// Resumes the steps waiting on time, conditions or the next frame whose wait is over.
  void ResumeDue();
  /// Resumes the steps waiting for the end of the frame; returns how many.
  std::size_t ResumeEndOfFrame();

  std::size_t PendingCount() const;
  std::size_t PendingCount(const Component* owner) const;
  bool IsPending(std::uint64_t id) const;
  /// The earliest scaled deadline of a step that waits on seconds only, if any. O(1) but for
  /// dropping deadlines that went stale.
  std::optional<double> NextDeadline() const;
  /// True when a step waits on a frame or a condition, so time cannot jump past the next frame.
  /// O(1).
  bool HasFrameWaits() const { return frameWaits > 0; }
  /// Deadlines held in the queue, stale ones included (for tests of its bound).
  std::size_t QueuedDeadlines() const { return deadlines.size(); }

  void Suspend(StepTask* task, std::coroutine_handle<> leaf, StepWait wait);
  /// The same for a wait without a predicate.
  void Suspend(StepTask* task, std::coroutine_handle<> leaf, WaitKind kind, double deadline);
  /// Suspends on a WaitSecondsEach whose first tick has run.
  void SuspendTicking(StepTask* task, std::coroutine_handle<> leaf, WaitSecondsEach each);
  /// True when the earliest deadline is a tick of a WaitSecondsEach (not its last wait) and no
  /// other deadline comes by `time`: a frame at `time` would run that tick and nothing else.
  bool OnlyTickBy(double time) const;
  /// True when the earliest deadline is a tick of a WaitSecondsEach (not its last wait). O(1) but
  /// for dropping deadlines that went stale.
  bool TickAhead() const;
  /// Runs that tick, due at the present clock, as ResumeDue would; returns the next deadline
  /// (infinity when none).
  double RunLoneTick();
  /// For a run in which nothing reads what ticks show, and a clock at `time` and `frame` whose
  /// coming frames each add `frameTime`: while the earliest deadline is a tick of a
  /// WaitSecondsEach, its remaining ticks are worked out on those frames without being run, and
  /// its wait becomes the time of the frame its last wait ends in. True when any was folded.
  /// Nothing may run until UnfoldTicks.
  bool FoldTicks(double time, std::int64_t frame, double frameTime);
  /// Puts the folded waits back as stepping would have left them before the due steps of frame
  /// `frame` run: the ticks of earlier frames done, the next one waited on.
  void UnfoldTicks(std::int64_t frame);

 private:
  struct Deadline {
    double at;
    std::uint64_t id;
    std::uint64_t serial;
    StepTask* task;
  };
  // Orders the heap earliest first, and among equal deadlines by start order.
  static bool Later(const Deadline& a, const Deadline& b) {
    return a.at != b.at ? a.at > b.at : a.id > b.id;
  }

  void Resume(StepTask& task);
  /// The step's wait is over: the next tick of its WaitSecondsEach, or else the step goes on.
  void Wake(StepTask& task);
  void Finish(std::size_t index);
  void Release(StepTask& task);
  void Compact();
  bool Due(const StepTask& t) const;
  void SetWait(StepTask& task, StepWait wait);
  void SetWait(StepTask& task, WaitKind kind, double deadline);
  bool Fresh(const Deadline& d) const {
    const StepTask& t = *d.task;
    return t.serial == d.serial && !t.cancelled && t.wait.kind == WaitKind::Seconds;
  }
  void DropStale() const {
    if (!deadlines.empty() && !Fresh(deadlines.front())) DropStaleSlow();
  }
  void DropStaleSlow() const;
  /// Restores the order of the deadline queue after its front moved later.
  void SiftDown();
  /// ResumeDue when no step waits on a frame: only the steps whose deadline has come.
  void ResumeDeadlines();
  void ResumeInOrder(std::size_t n);

  // In start order; a finished step leaves a hole until the next compaction. Tasks are kept for
  // reuse in `pool`, so that a queued deadline never points at freed memory.
  std::vector<StepTask*> tasks;
  std::vector<std::unique_ptr<StepTask>> pool;
  std::vector<StepTask*> spare;
  mutable std::vector<Deadline> deadlines;
  std::vector<Deadline> held;
  std::vector<std::pair<StepTask*, std::uint64_t>> batch;
  std::vector<StepTask*> foldedTasks;
  std::size_t frameWaits = 0;
  std::uint64_t nextId = 1;
  int walkDepth = 0;
  bool needsCompact = false;
  // A step was stopped while it ran; it ends at the next compaction.
  bool cancelledRunning = false;
};

}  // namespace engine
