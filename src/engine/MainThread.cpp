#include "engine/MainThread.h"

namespace engine {

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex);
  queue.push_back(std::move(fn));
}

std::size_t MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(queue);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t MainThread::Pending() {
  std::lock_guard lock(mutex);
  return queue.size();
}

void MainThread::Clear() {
  std::lock_guard lock(mutex);
  queue.clear();
}

}  // namespace engine
