#include "engine/Steps.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void SuspendStep(StepTask* task, std::coroutine_handle<> leaf, StepWait wait) {
  task->scheduler->Suspend(task, leaf, std::move(wait));
}

void WaitSeconds::await_suspend(Step::Handle h) {
  StepWait w{WaitKind::Seconds, Time::time + static_cast<double>(seconds), {}};
  SuspendStep(h.promise().task, h, std::move(w));
}

void NextFrame::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, StepWait{WaitKind::NextFrame, 0.0, {}});
}

void WaitEndOfFrame::await_suspend(Step::Handle h) {
  SuspendStep(h.promise().task, h, StepWait{WaitKind::EndOfFrame, 0.0, {}});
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

void StepScheduler::Suspend(StepTask* task, std::coroutine_handle<> leaf, StepWait wait) {
  task->leaf = leaf;
  task->wait = std::move(wait);
  task->waitFrame = Time::frameCount;
}

std::uint64_t StepScheduler::Start(Component* owner, Step step) {
  if (!step.Valid()) return 0;
  auto task = std::make_unique<StepTask>();
  task->id = nextId++;
  task->owner = owner;
  task->scheduler = this;
  task->root = step.Release();
  task->root.promise().task = task.get();
  task->leaf = task->root;
  StepTask* raw = task.get();
  tasks.push_back(std::move(task));
  std::size_t index = tasks.size() - 1;
  ++walkDepth;
  Resume(*raw);
  --walkDepth;
  // The vector may have grown while the step ran; find it again.
  std::uint64_t id = raw->id;
  if (index >= tasks.size() || tasks[index].get() != raw) {
    auto it = std::find_if(tasks.begin(), tasks.end(), [raw](auto& t) { return t.get() == raw; });
    index = static_cast<std::size_t>(it - tasks.begin());
  }
  bool finished = raw->root.done() || raw->cancelled;
  if (finished) Finish(index);
  if (walkDepth == 0) Compact();
  return finished ? 0 : id;
}

void StepScheduler::Resume(StepTask& task) {
  task.running = true;
  task.wait = StepWait{};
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

void StepScheduler::Finish(std::size_t index) {
  auto& t = tasks[index];
  if (!t) return;
  t->root.destroy();
  t.reset();
  needsCompact = true;
}

void StepScheduler::Stop(std::uint64_t id) {
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    auto& t = tasks[i];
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
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    auto& t = tasks[i];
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

void StepScheduler::ResumeDue() {
  ++walkDepth;
  std::size_t n = tasks.size();
  try {
    for (std::size_t i = 0; i < n; ++i) {
      StepTask* t = tasks[i].get();
      if (!t || !Due(*t)) continue;
      Resume(*t);
      if (t->root.done() || t->cancelled) Finish(i);
    }
  } catch (...) {
    --walkDepth;
    throw;
  }
  --walkDepth;
  if (walkDepth == 0) Compact();
}

std::size_t StepScheduler::ResumeEndOfFrame() {
  ++walkDepth;
  std::size_t n = tasks.size();
  std::size_t resumed = 0;
  try {
    for (std::size_t i = 0; i < n; ++i) {
      StepTask* t = tasks[i].get();
      if (!t || t->running || t->cancelled || t->wait.kind != WaitKind::EndOfFrame) continue;
      Resume(*t);
      ++resumed;
      if (t->root.done() || t->cancelled) Finish(i);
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
  std::erase_if(tasks, [](const std::unique_ptr<StepTask>& t) { return !t; });
  needsCompact = false;
}

std::size_t StepScheduler::PendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return t && !t->cancelled; }));
}

std::size_t StepScheduler::PendingCount(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [owner](auto& t) {
    return t && !t->cancelled && t->owner == owner;
  }));
}

bool StepScheduler::IsPending(std::uint64_t id) const {
  return std::any_of(tasks.begin(), tasks.end(),
                     [id](auto& t) { return t && !t->cancelled && t->id == id; });
}

std::optional<double> StepScheduler::NextDeadline() const {
  std::optional<double> best;
  for (auto& t : tasks) {
    if (!t || t->cancelled || t->wait.kind != WaitKind::Seconds) continue;
    if (!best || t->wait.deadline < *best) best = t->wait.deadline;
  }
  return best;
}

bool StepScheduler::HasFrameWaits() const {
  return std::any_of(tasks.begin(), tasks.end(), [](auto& t) {
    return t && !t->cancelled &&
           (t->wait.kind == WaitKind::NextFrame || t->wait.kind == WaitKind::Until ||
            t->wait.kind == WaitKind::EndOfFrame);
  });
}

}  // namespace engine
