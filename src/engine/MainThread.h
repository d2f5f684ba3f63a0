#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Where asynchronous results (HTTP replies, service callbacks) are posted from any thread; the
/// loop runs them on the main thread at the start of the next frame.
class MainThread {
 public:
  static void Post(std::function<void()> fn);
  /// Runs what was posted so far; returns how many ran.
  static std::size_t Drain();
  static std::size_t Pending();
  static void Clear();

 private:
  // Read every frame without the lock; only a post or a drain takes it.
  static inline std::atomic<std::size_t> count{0};
  static inline std::mutex mutex;
  static inline std::vector<std::function<void()>> queue;
};

}  // namespace engine
