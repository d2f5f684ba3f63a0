#pragma once

#include <algorithm>

#include "engine/Step.h"
#include "engine/Time.h"

namespace brisquel {

/// The waits of a picture sequence, kept to its schedule: the n-th wait ends n frame times after
/// the sequence began, so the lateness of one frame is not added to the next and nine frames of
/// 0.08 s take 0.72 s at any frame rate. Made by the sequence when it begins.
class FrameSchedule {
 public:
  explicit FrameSchedule(float frameSeconds)
      : frame(static_cast<double>(frameSeconds)), due(engine::Time::time) {}

  /// The wait until the end of the next frame of the sequence (scaled time).
  engine::WaitSeconds Next() {
    due += frame;
    return {static_cast<float>(std::max(0.0, due - engine::Time::time))};
  }

 private:
  double frame;
  double due;
};

}  // namespace brisquel
