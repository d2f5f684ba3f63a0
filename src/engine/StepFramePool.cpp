#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/Step.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// A frame waiting for reuse is poisoned, so that AddressSanitizer still finds a step used after
// its end.
void Poison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_poison_memory_region(at, size);
#endif
}
void Unpoison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(at, size);
#endif
}

// The frames of finished steps by size, in steps of kGrain bytes; larger frames are not kept.
// Steps run on the thread of their scene, so each thread keeps its own.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 16;

  FramePool() = default;
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool() {
    for (std::size_t c = 0; c < kClasses; ++c) {
      for (void* f : spare[c]) {
        Unpoison(f, (c + 1) * kGrain);
        ::operator delete(f);
      }
    }
    closed = true;
  }
  // The pool of this thread is gone (the thread ends): frames freed from now on go to the heap.
  static inline thread_local bool closed = false;

  void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    std::vector<void*>& frames = spare[c];
    if (frames.empty()) return ::operator new((c + 1) * kGrain);
    void* f = frames.back();
    frames.pop_back();
    Unpoison(f, (c + 1) * kGrain);
    return f;
  }

  void Give(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(frame);
      return;
    }
    try {
      spare[c].push_back(frame);
    } catch (...) {
      ::operator delete(frame);
      return;
    }
    Poison(frame, (c + 1) * kGrain);
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  // Kept apart from the frames, so that all of a waiting frame is poisoned.
  std::array<std::vector<void*>, kClasses> spare;
};

FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

}  // namespace

void* AllocateStepFrame(std::size_t size) {
  if (FramePool::closed) return ::operator new(size);
  return Pool().Take(size);
}

void FreeStepFrame(void* frame, std::size_t size) noexcept {
  if (FramePool::closed) {
    ::operator delete(frame);
    return;
  }
  Pool().Give(frame, size);
}

}  // namespace engine
