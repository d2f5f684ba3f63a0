#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
  bool running = false;
  bool cancelled = false;
};

/// Keeps every pending step and resumes each when its wait is over. Owned by the scene; walked by
/// the loop at its fixed points of the frame.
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
  /// The earliest scaled deadline of a step that waits on seconds only, if any.
  std::optional<double> NextDeadline() const;
  /// True when a step waits on a frame or a condition, so time cannot jump past the next frame.
  bool HasFrameWaits() const;

  void Suspend(StepTask* task, std::coroutine_handle<> leaf, StepWait wait);

 private:
  void Resume(StepTask& task);
  void Finish(std::size_t index);
  void Compact();
  bool Due(const StepTask& t) const;

  std::vector<std::unique_ptr<StepTask>> tasks;
  std::uint64_t nextId = 1;
  int walkDepth = 0;
  bool needsCompact = false;
  // A step was stopped while it ran; it ends at the next compaction.
  bool cancelledRunning = false;
};

}  // namespace engine
