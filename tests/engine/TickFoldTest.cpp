#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

struct Mark {
  int what;
  std::int64_t frame;
  double time;
  bool operator==(const Mark&) const = default;
};

// Throws a die again and again, as a seat does: a row of faces a few seconds apart as one
// WaitSecondsEach, then a pause. Writes down every face shown and the end of every throw.
class Thrower : public engine::Component {
 public:
  float base = 0.05f;
  float seconds = 0.05f;
  float pause = 0.4f;
  int faces = 11;
  std::vector<Mark> ends;
  int shown = 0;
  void Start() override { StartStep(Throws()); }
  void Restart() {
    StopAllSteps();
    StartStep(Throws());
  }

 private:
  engine::Step Throws() {
    for (int r = 0; r < 6; ++r) {
      seconds = base;
      co_await engine::WaitSecondsEach{&seconds, faces, [this](int) { ++shown; }};
      ends.push_back({r, engine::Time::frameCount, engine::Time::time});
      co_await engine::WaitSeconds{pause};
    }
  }
};

// What happens to the thrower or the clock at given times, from a step of its own, as flash speed
// and the leave question do in a match.
struct Meddle {
  float at;
  std::function<void(Thrower&)> act;
};

class Meddler : public engine::Component {
 public:
  Thrower* thrower = nullptr;
  std::vector<Meddle> acts;
  std::vector<Mark> done;
  void Start() override { StartStep(Acts()); }

 private:
  engine::Step Acts() {
    float now = 0.0f;
    for (std::size_t i = 0; i < acts.size(); ++i) {
      co_await engine::WaitSeconds{acts[i].at - now};
      now = acts[i].at;
      acts[i].act(*thrower);
      done.push_back({static_cast<int>(i), engine::Time::frameCount, engine::Time::time});
    }
  }
};

struct Case {
  const char* name;
  float base;
  std::vector<Meddle> acts;
  // The meddler is started first, so that in a frame both are due it acts before the tick.
  bool meddlerFirst = false;
  // Done from outside the loop, between two runs of the host, after `outsideAt` seconds.
  std::function<void(Thrower&)> outside = nullptr;
  double outsideAt = 0.0;
  // The faces of a throw and how long the run lasts.
  int faces = 11;
  double seconds = 8.0;
};

enum class Clock { Stepped, Jumped, Lean, LeanEveryFrame };

struct Thrown {
  std::vector<Mark> ends;
  std::vector<Mark> acts;
  // The clock and the next deadline after every frame, where the run stops at every frame.
  std::vector<Mark> frames;
  int shown;
  int throws;
  double time;
};

Thrown ThrowFor(const Case& c, Clock run) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& obj = scene.CreateObject("board");
  Meddler* meddler = c.meddlerFirst ? &obj.AddComponent<Meddler>() : nullptr;
  auto& thrower = obj.AddComponent<Thrower>();
  if (!meddler) meddler = &obj.AddComponent<Meddler>();
  thrower.base = c.base;
  thrower.faces = c.faces;
  meddler->thrower = &thrower;
  meddler->acts = c.acts;
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(run != Clock::Stepped);
  host.loop().SetLean(run == Clock::Lean || run == Clock::LeanEveryFrame);
  host.loop().SetTicksUnseen(run != Clock::Stepped);
  Thrown out;
  auto runFor = [&](double seconds) {
    if (run == Clock::Stepped || run == Clock::LeanEveryFrame) {
      // Stopped after every frame: each jump is one frame long and unfolds where it ends.
      host.RunUntil(
          [&] {
            double next = scene.steps().NextDeadline().value_or(-1.0);
            out.frames.push_back({0, engine::Time::frameCount, engine::Time::time});
            out.frames.push_back({1, engine::Time::frameCount, next});
            return false;
          },
          seconds);
    } else {
      host.Advance(seconds);
    }
  };
  runFor(c.outsideAt);
  if (c.outside) c.outside(thrower);
  runFor(c.seconds - c.outsideAt);
  out.ends = thrower.ends;
  out.acts = meddler->done;
  out.shown = thrower.shown;
  out.throws = static_cast<int>(out.ends.size());
  out.time = engine::Time::time;
  return out;
}

void SetScale(float s) {
  engine::Time::timeScale = s;
}

TEST(TickFold, UnseenTicksEndThrowsOnTheFramesOfSteppingEveryTick) {
  const std::vector<Case> cases = {
      {"steady", 0.05f, {}},
      {"flash speed", 0.0f, {}},
      {"an odd pause", 0.07f, {}},
      {"flash speed half way", 0.05f, {{0.2f, [](Thrower& t) { t.seconds = 0.0f; }}}},
      {"flash speed in a tick's frame, acting first",
       0.05f,
       {{0.1f, [](Thrower& t) { t.seconds = 0.0f; }}},
       true},
      {"flash speed in a tick's frame, acting after",
       0.05f,
       {{0.1f, [](Thrower& t) { t.seconds = 0.0f; }}}},
      {"a longer pause half way", 0.05f, {{0.25f, [](Thrower& t) { t.seconds = 0.3f; }}}},
      {"half speed half way", 0.05f, {{0.2f, [](Thrower&) { SetScale(0.5f); }}}},
      {"frozen, flash speed", 0.0f, {{0.1f, [](Thrower&) { SetScale(0.0f); }}}},
      {"frozen for a frame",
       0.05f,
       {{0.3f, [](Thrower&) { SetScale(0.0f); }}, {0.3f, [](Thrower&) { SetScale(1.0f); }}}},
      {"thrown again half way", 0.05f, {{0.3f, [](Thrower& t) { t.Restart(); }}}},
      {"stopped in the second throw", 0.05f, {{1.2f, [](Thrower& t) { t.StopAllSteps(); }}}},
      {"meddled with at every throw",
       0.05f,
       {{0.2f, [](Thrower& t) { t.seconds = 0.0f; }},
        {1.3f, [](Thrower&) { SetScale(2.0f); }},
        {1.5f, [](Thrower& t) { t.seconds = 0.11f; }},
        {2.2f, [](Thrower&) { SetScale(1.0f); }}}},
      {"flash speed from outside in the first throw",
       0.05f,
       {},
       false,
       [](Thrower& t) { t.seconds = 0.0f; },
       0.1},
      {"frozen from outside", 0.05f, {}, false, [](Thrower&) { SetScale(0.0f); }, 1.2},
      {"slow faces", 0.6f, {}, false, nullptr, 0.0, 11, 20.0},
      // Too many frames to follow ahead: ticked as they come.
      {"faces too slow to fold", 40.0f, {}, false, nullptr, 0.0, 3, 200.0},
      {"faster from outside", 0.05f, {}, false, [](Thrower&) { SetScale(1.5f); }, 0.45},
  };
  for (const Case& c : cases) {
    Thrown stepped = ThrowFor(c, Clock::Stepped);
    ASSERT_GT(stepped.throws, 0) << c.name;
    for (Clock run : {Clock::Jumped, Clock::Lean, Clock::LeanEveryFrame}) {
      std::string name = std::string(c.name) + " run " + std::to_string(static_cast<int>(run));
      Thrown folded = ThrowFor(c, run);
      EXPECT_EQ(folded.ends, stepped.ends) << name;
      EXPECT_EQ(folded.acts, stepped.acts) << name;
      EXPECT_EQ(folded.time, stepped.time) << name;
      if (run == Clock::LeanEveryFrame) {
        EXPECT_EQ(folded.frames, stepped.frames) << name;
      }
    }
  }
}

TEST(TickFold, AJumpShowsNoFaceButTheFirstOfEachThrow) {
  Case steady{"steady", 0.05f, {}};
  Thrown stepped = ThrowFor(steady, Clock::Stepped);
  ASSERT_EQ(stepped.throws, 6);
  EXPECT_EQ(stepped.shown, 6 * 11);
  for (Clock run : {Clock::Jumped, Clock::Lean}) {
    Thrown folded = ThrowFor(steady, run);
    EXPECT_EQ(folded.ends, stepped.ends);
    // The first face is shown as the throw begins, in a frame that runs; the rest are not run.
    EXPECT_EQ(folded.shown, 6) << static_cast<int>(run);
  }
}

}  // namespace
