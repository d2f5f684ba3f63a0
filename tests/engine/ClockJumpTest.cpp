#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

using engine::Step;

// Travels between fixed points in its physics steps, as a pin does from field to field, and
// rests a while on each; with `coasts` it tells the jumping clock how far it travels quietly.
class Traveller : public engine::Component {
 public:
  bool coasts = true;
  engine::Vec2 position;
  std::vector<std::string> log;
  long quietAsked = 0;

  void Start() override { StartStep(Tour()); }
  void FixedUpdate() override {
    if (!travelling) return;
    position = engine::MoveTowards(position, target, Speed());
    if ((position - target).SqrMagnitude() < 1e-10f) Arrive();
  }
  bool NeedsFrames() const override { return travelling; }
  long QuietFixedSteps(long limit, const engine::FixedClock&) const override {
    ++const_cast<Traveller*>(this)->quietAsked;
    if (!coasts) return 0;
    engine::Vec2 p = position;
    for (long n = 0; n < limit; ++n) {
      p = engine::MoveTowards(p, target, Speed());
      if ((p - target).SqrMagnitude() < 1e-10f) return n;
    }
    return limit;
  }
  void CoastFixedSteps(long n, long, const engine::FixedClock&) override {
    for (long i = 0; i < n; ++i) position = engine::MoveTowards(position, target, Speed());
  }

 private:
  bool travelling = false;
  engine::Vec2 target;
  int leg = 0;

  static float Speed() { return 0.3f * engine::Time::smoothDeltaTime; }

  void Arrive() {
    travelling = false;
    log.push_back("at " + std::to_string(leg) + " frame " +
                  std::to_string(engine::Time::frameCount));
    StartStep(Rest());
  }
  Step Rest() {
    co_await engine::WaitSeconds{leg % 2 == 0 ? 0.05f : 0.5f};
    log.push_back("rested frame " + std::to_string(engine::Time::frameCount));
    Go();
  }
  Step Tour() {
    co_await engine::WaitSeconds{0.25f};
    Go();
  }
  void Go() {
    if (++leg > 8) return;
    target = {static_cast<float>(leg) * 0.1f, static_cast<float>(leg % 3) * 0.07f};
    travelling = true;
  }
};

struct Outcome {
  std::vector<std::string> log;
  engine::Vec2 position;
  double time;
  double fixedTime;
  std::int64_t frames;
  long skipped;
  long quietAsked;
};

// Sets the time scale at given times, as the leave question and a match start do.
class Scaler : public engine::Component {
 public:
  std::vector<std::pair<float, float>> changes;
  void Start() override { StartStep(Changes()); }

 private:
  Step Changes() {
    for (auto [after, scale] : changes) {
      co_await engine::WaitSeconds{after};
      engine::Time::timeScale = scale;
    }
  }
};

Outcome Travel(bool jump, bool coasts, float timeScale = 1.0f,
               std::vector<std::pair<float, float>> changes = {},
               engine::AccumulatorRun* run = nullptr) {
  engine::Time::Reset();
  engine::Time::timeScale = timeScale;
  engine::Scene scene;
  auto& t = scene.CreateObject("t").AddComponent<Traveller>();
  t.coasts = coasts;
  scene.CreateObject("s").AddComponent<Scaler>().changes = std::move(changes);
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(jump);
  host.loop().SetAccumulatorRun(run);
  host.Advance(12.0);
  return {t.log,
          t.position,
          engine::Time::time,
          engine::Time::fixedTime,
          engine::Time::frameCount,
          host.FramesSkipped(),
          t.quietAsked};
}

TEST(ClockJump, TravelRunAheadLandsOnTheSameFramesAsStepping) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    Outcome stepped = Travel(false, true, scale);
    ASSERT_EQ(stepped.log.size(), scale == 1.0f ? 16u : 8u)
        << "the tour, or half of it, should fit the time";
    for (bool coasts : {false, true}) {
      SCOPED_TRACE(coasts ? "coasting" : "not coasting");
      Outcome jumped = Travel(true, coasts, scale);
      EXPECT_EQ(jumped.log, stepped.log);
      // Exact: every physics step was taken with the same arithmetic.
      EXPECT_EQ(jumped.position, stepped.position);
      EXPECT_EQ(jumped.time, stepped.time);
      EXPECT_EQ(jumped.fixedTime, stepped.fixedTime);
      EXPECT_EQ(jumped.frames, stepped.frames);
    }
    EXPECT_EQ(stepped.skipped, 0);
  }
  // Running the travel ahead is what lets the clock jump over it, not just over the rests.
  Outcome plain = Travel(true, false);
  Outcome coasting = Travel(true, true);
  EXPECT_GT(coasting.skipped, plain.skipped + 150);
  EXPECT_GT(coasting.quietAsked, 0);
}

// Every loop that keeps its frame time and fixed step from an empty accumulator takes the fixed
// steps of one run, which a jump looks up; a loop that leaves it, or starts on another, steps on.
// The loops here share one run, as a simulator's worker shares one across its matches.
TEST(ClockJump, TravelsOnTheSharedRunOfFixedStepsLandOnTheFramesOfStepping) {
  engine::AccumulatorRun run;
  struct Case {
    const char* name;
    float scale;
    std::vector<std::pair<float, float>> changes;
  };
  for (const Case& c :
       {Case{"the run", 1.0f, {}}, Case{"the run again, looked up", 1.0f, {}},
        Case{"another run", 0.5f, {}}, Case{"slowed and back", 1.0f, {{1.7f, 0.5f}, {2.0f, 1.0f}}},
        Case{"frozen a while", 1.0f, {{2.9f, 0.0f}}},
        Case{"the first run after another", 1.0f, {}}}) {
    SCOPED_TRACE(c.name);
    Outcome stepped = Travel(false, true, c.scale, c.changes);
    Outcome jumped = Travel(true, true, c.scale, c.changes, &run);
    EXPECT_EQ(jumped.log, stepped.log);
    EXPECT_EQ(jumped.position, stepped.position);
    EXPECT_EQ(jumped.time, stepped.time);
    EXPECT_EQ(jumped.fixedTime, stepped.fixedTime);
    EXPECT_EQ(jumped.frames, stepped.frames);
    EXPECT_GT(jumped.skipped, 100);
  }
}

class Stepper : public engine::Component {
 public:
  std::vector<std::string> marks;
  std::uint64_t Run(Step s) { return StartStep(std::move(s)); }
};

Step Mark(Stepper* s, float seconds, std::string mark) {
  co_await engine::WaitSeconds{seconds};
  s->marks.push_back(std::move(mark));
}

Step Until(Stepper* s, const bool* flag, std::string mark) {
  co_await engine::WaitUntil{[flag] { return *flag; }};
  s->marks.push_back(std::move(mark));
}

// Steps due in the same frame resume in the order they were started, whether the scheduler finds
// them by their deadlines alone or walks every step because one waits on a condition.
TEST(ClockJump, StepsDueTogetherResumeInStartOrder) {
  for (bool withCondition : {false, true}) {
    for (bool jump : {false, true}) {
      SCOPED_TRACE(std::string(withCondition ? "with" : "without") + " a condition, " +
                   (jump ? "jumping" : "stepping"));
      engine::Time::Reset();
      engine::Scene scene;
      auto& s = scene.CreateObject("s").AddComponent<Stepper>();
      engine::headless::HeadlessHost host(scene);
      host.SetTimeJump(jump);
      host.RunFrames(1);
      bool flag = false;
      // All three deadlines fall between frames 30 and 31; the later ones are started first:
      // start order, not deadline order, decides within a frame.
      s.Run(Mark(&s, 0.492f, "a"));
      s.Run(Mark(&s, 0.488f, "b"));
      if (withCondition) s.Run(Until(&s, &flag, "c"));
      s.Run(Mark(&s, 0.49f, "d"));
      s.Run(Mark(&s, 0.2f, "e"));
      host.RunFrames(29);
      EXPECT_EQ(s.marks, (std::vector<std::string>{"e"}));
      flag = true;
      host.RunFrames(1);
      std::vector<std::string> expected = {"e", "a", "b", "d"};
      if (withCondition) expected = {"e", "a", "b", "c", "d"};
      EXPECT_EQ(s.marks, expected);
    }
  }
}

Step ThenAtOnce(Stepper* s, float seconds) {
  co_await engine::WaitSeconds{seconds};
  s->marks.push_back("woke " + std::to_string(engine::Time::frameCount));
  s->Run(Mark(s, 0.0f, "started"));
  co_await engine::WaitSeconds{0.0f};
  s->marks.push_back("again " + std::to_string(engine::Time::frameCount));
}

// A step due alone in its frame wakes there; the waits begun in a frame, by a step woken in it
// or by a tap, come due in the next frame, in start order.
TEST(ClockJump, WaitsBegunInAFrameComeDueInTheNextFrame) {
  for (bool jump : {false, true}) {
    SCOPED_TRACE(jump ? "jumping" : "stepping");
    engine::Time::Reset();
    engine::Scene scene;
    auto& s = scene.CreateObject("s").AddComponent<Stepper>();
    engine::headless::HeadlessHost host(scene);
    host.SetTimeJump(jump);
    host.loop().SetLean(jump);
    host.RunFrames(1);
    s.Run(ThenAtOnce(&s, 0.1f));
    host.RunFrames(20);
    EXPECT_EQ(s.marks, (std::vector<std::string>{"woke 7", "again 8", "started"}));
    s.marks.clear();
    host.input().Queue([&s](engine::Scene&) { s.Run(ThenAtOnce(&s, 0.0f)); });
    host.RunFrames(5);
    EXPECT_EQ(s.marks, (std::vector<std::string>{"woke 23", "again 24", "started"}));
  }
}

// A step stopped before its deadline leaves nothing behind: its deadline neither wakes a step
// started since in its place nor holds the clock back.
TEST(ClockJump, AStoppedStepsDeadlineIsForgotten) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& s = scene.CreateObject("s").AddComponent<Stepper>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(true);
  host.RunFrames(1);
  std::uint64_t early = s.Run(Mark(&s, 0.1f, "stopped"));
  s.StopStep(early);
  // Takes the stopped step's place in the scheduler's storage.
  s.Run(Mark(&s, 30.0f, "late"));
  EXPECT_EQ(scene.steps().NextDeadline(), engine::Time::time + 30.0);
  host.RunFrames(60);
  EXPECT_TRUE(s.marks.empty());
  EXPECT_GE(host.FramesSkipped(), 59) << "the stopped deadline kept the clock stepping";
  host.Advance(30.0);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"late"}));
  EXPECT_EQ(scene.steps().PendingCount(), 0u);
  EXPECT_FALSE(scene.steps().NextDeadline().has_value());
}

// Stopping and starting steps over and over keeps the queue of deadlines bounded.
TEST(ClockJump, ManyStoppedStepsDoNotPileUp) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& s = scene.CreateObject("s").AddComponent<Stepper>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(true);
  host.RunFrames(1);
  for (int i = 0; i < 10000; ++i) s.StopStep(s.Run(Mark(&s, 100.0f + static_cast<float>(i), "x")));
  std::uint64_t kept = s.Run(Mark(&s, 5.0f, "kept"));
  EXPECT_NE(kept, 0u);
  EXPECT_EQ(scene.steps().NextDeadline(), engine::Time::time + 5.0);
  EXPECT_LT(scene.steps().QueuedDeadlines(), 200u);
  host.Advance(5.1);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(scene.steps().NextDeadline().has_value());
}

// A long stretch is counted rather than stepped frame by frame, and lands on the clock of stepping
// wherever the clock stands: across the doubling of its value, and past 2^24 s, from where adding
// a frame's time rounds and only stepping gives the right clock.
TEST(ClockJump, ACountedStretchLandsOnTheClockOfStepping) {
  for (double start : {0.0, 16777216.0 - 40.0, 3e7}) {
    SCOPED_TRACE(start);
    std::vector<double> clocks[2];
    for (bool jump : {false, true}) {
      engine::Time::Reset();
      engine::Time::time = engine::Time::unscaledTime = engine::Time::fixedTime = start;
      engine::Scene scene;
      auto& s = scene.CreateObject("s").AddComponent<Stepper>();
      engine::headless::HeadlessHost host(scene);
      host.SetTimeJump(jump);
      host.RunFrames(1);
      s.Run(Mark(&s, 77.7f, "late"));
      host.Advance(100.0);
      ASSERT_EQ(s.marks.size(), 1u);
      if (jump) {
        EXPECT_GT(host.FramesSkipped(), 5000);
      }
      clocks[jump] = {engine::Time::time, engine::Time::unscaledTime, engine::Time::fixedTime,
                      static_cast<double>(engine::Time::frameCount),
                      static_cast<double>(engine::Time::smoothDeltaTime)};
    }
    EXPECT_EQ(clocks[1], clocks[0]);
  }
}

// Watches the back key in its Update and has nothing to do otherwise, as the panels do.
class BackKeyWatcher : public engine::Component {
 public:
  int updates = 0;
  int backKeys = 0;
  void Update() override {
    ++updates;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++backKeys;
  }
  bool NeedsFrames() const override { return false; }
};

// A lean loop runs only the work that is due in a frame, but a frame that brings input still
// reaches every component that reads it.
TEST(ClockJump, AFrameWithInputReachesIdleComponents) {
  for (bool jump : {false, true}) {
    SCOPED_TRACE(jump ? "jumping" : "stepping");
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Scene scene;
    auto& watcher = scene.CreateObject("w").AddComponent<BackKeyWatcher>();
    auto& s = scene.CreateObject("s").AddComponent<Stepper>();
    engine::headless::HeadlessHost host(scene);
    host.SetTimeJump(jump);
    host.loop().SetLean(jump);
    host.RunFrames(1);
    s.Run(Mark(&s, 0.1f, "due"));
    int before = watcher.updates;
    host.RunFrames(10);
    ASSERT_EQ(s.marks.size(), 1u);
    EXPECT_EQ(watcher.updates - before, jump ? 0 : 10) << "the due step's frame needs no Update";
    host.input().Queue([](engine::Scene&) { engine::Input::Tap(engine::KeyCode::Escape); });
    host.RunFrames(1);
    EXPECT_EQ(watcher.backKeys, 1);
  }
}

}  // namespace
