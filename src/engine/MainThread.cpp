/*
 * Queues functions under a lock and runs them in posting order on the thread that calls Drain.
 */
#include "engine/MainThread.h"

namespace engine {

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex);
  queue.push_back(std::move(fn));
  count.store(queue.size());
}

std::size_t MainThread::Drain() {
  if (count.load() == 0) return 0;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(queue);
    count.store(0);
  }
  // The lock is released here, so these may Post; such posts wait for the next Drain.
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t MainThread::Pending() {
  return count.load();
}

void MainThread::Clear() {
  std::lock_guard lock(mutex);
  queue.clear();
  count.store(0);
}

}  // namespace engine
