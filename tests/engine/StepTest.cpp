/*
 * Checks the order of component hooks and the moments at which coroutine steps resume, stop and
 * end. A HeadlessHost drives the scene frame by frame at 60 frames a second, while Tracer records
 * hooks and Stepper records marks left by its steps. A step runs to its first wait as soon as it
 * is started, and then goes on only as the host runs frames. Tests therefore start steps between
 * frames and compare the marks after a chosen number of frames or seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

using engine::Step;

struct Fixture : ::testing::Test {
  void SetUp() override { engine::Time::Reset(); }
  // Declared before the scene: hooks still write to it while the scene is torn down.
  std::vector<std::string> trace;
  engine::Scene scene;
  // Keeps to the scene it is given, so it is declared after it and destroyed before it.
  engine::headless::HeadlessHost host{scene};
};

// Records which hook ran, in order, into a shared trace.
class Tracer : public engine::Component {
 public:
  explicit Tracer(std::vector<std::string>* t) : trace(t) {}
  void Awake() override { trace->push_back(gameObject().name + ".Awake"); }
  void OnEnable() override { trace->push_back(gameObject().name + ".OnEnable"); }
  void Start() override { trace->push_back(gameObject().name + ".Start"); }
  void Update() override { trace->push_back(gameObject().name + ".Update"); }
  void FixedUpdate() override { trace->push_back(gameObject().name + ".FixedUpdate"); }
  void OnDisable() override { trace->push_back(gameObject().name + ".OnDisable"); }
  void OnDestroy() override { trace->push_back(gameObject().name + ".OnDestroy"); }
  // Not owned: it must outlive the component, whose hooks write through it until OnDestroy.
  std::vector<std::string>* trace;
};

// Runs a list of awaits one after another, writing a mark into the trace after each.
class Stepper : public engine::Component {
 public:
  std::vector<std::string> marks;
  // Hands over the step, which can be run only once. The number returned is not zero when the step
  // was started.
  std::uint64_t Run(Step s) { return StartStep(std::move(s)); }
};

// The parameters are copied into the coroutine's frame, so mark survives the wait. The Stepper is
// only pointed to and must still exist when the step resumes.
Step Seconds(Stepper* s, float secs, std::string mark) {
  co_await engine::WaitSeconds{secs};
  s->marks.push_back(mark);
}

TEST_F(Fixture, HooksRunInEngineOrder) {
  scene.BeginLoad();
  auto& a = scene.CreateObject("a");
  a.AddComponent<Tracer>(&trace);
  auto& hidden = scene.CreateObject("hidden", &a);
  // Hidden before its Tracer is added, so neither Awake nor OnEnable runs for it until it is first
  // shown.
  hidden.SetActive(false);
  hidden.AddComponent<Tracer>(&trace);
  scene.EndLoad();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  host.RunFrames(1);
  // No FixedUpdate yet: one frame is 1/60 s, about 0.0167 s, which is short of the 0.02 s step.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  trace.clear();
  // Awake and OnEnable run inside this call, while Start waits for the next frame and comes there
  // before the fixed step.
  hidden.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
  trace.clear();
  host.RunFrames(1);  // 2/60 s: the first fixed step of 0.02 s falls in this frame
  EXPECT_EQ(trace, (std::vector<std::string>{"hidden.Start", "a.FixedUpdate", "hidden.FixedUpdate",
                                             "a.Update", "hidden.Update"}));
  trace.clear();
  scene.Destroy(a);
  EXPECT_TRUE(trace.empty()) << "destroy waits for the end of the frame";
  // Destroying a takes its child along, and the child's OnDestroy is the last hook to run.
  host.RunFrames(1);
  EXPECT_EQ(trace.back(), "hidden.OnDestroy");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "a.OnDisable"), trace.end());
  EXPECT_EQ(scene.roots().size(), 0u);
}

TEST_F(Fixture, DeactivatingAParentDisablesChildrenAndCancelsTheirSteps) {
  auto& parent = scene.CreateObject("p");
  auto& child = scene.CreateObject("c", &parent);
  child.AddComponent<Tracer>(&trace);
  auto& stepper = child.AddComponent<Stepper>();
  stepper.Run(Seconds(&stepper, 0.5f, "done"));
  EXPECT_EQ(scene.steps().PendingCount(), 1u);
  // The child keeps its own active flag and is inactive only through its parent, yet it is
  // disabled and its pending step is cancelled at once.
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(trace.back(), "c.OnDisable");
  EXPECT_EQ(scene.steps().PendingCount(), 0u);
  // Twice the 0.5 s wait, so a step that had survived would have left its mark.
  host.Advance(1.0);
  EXPECT_TRUE(stepper.marks.empty());
  parent.SetActive(true);
  EXPECT_EQ(trace.back(), "c.OnEnable");
  EXPECT_EQ(stepper.StartStep(Seconds(&stepper, 0.0f, "again")) != 0, true);
}

TEST_F(Fixture, WaitsResumeWhenTheyShould) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, which is why the condition
    // below reads a static flag.
    Step (*make)(Stepper*);
    long framesBefore;  // frames that must pass without the mark
  };
  static bool flag = false;
  const Case cases[] = {
      {"zero seconds is the next frame", [](Stepper* s) -> Step { return Seconds(s, 0.0f, "m"); },
       0},
      {"one frame",
       [](Stepper* s) -> Step {
         // The inner closure is gone once this returns, while its coroutine lives on. The Stepper
         // therefore goes in as a parameter, copied into the coroutine's frame, and not as a
         // capture, which would dangle.
         return [](Stepper* st) -> Step {
           co_await engine::NextFrame{};
           st->marks.push_back("m");
         }(s);
       },
       0},
      {"half a second is 30 frames", [](Stepper* s) -> Step { return Seconds(s, 0.5f, "m"); }, 29},
      {"until a condition",
       [](Stepper* s) -> Step {
         return [](Stepper* st) -> Step {
           co_await engine::WaitUntil{[] { return flag; }};
           st->marks.push_back("m");
         }(s);
       },
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stepper.marks.clear();
    flag = false;
    stepper.Run(c.make(&stepper));
    EXPECT_TRUE(stepper.marks.empty()) << "nothing resumes in the frame it waited";
    // Half a second is 0.5 * 60 = 30 frames: 29 pass here without a mark, and the one after them
    // brings it.
    host.RunFrames(c.framesBefore);
    EXPECT_TRUE(stepper.marks.empty());
    // Matters only to the condition case, which has been false for five frames and resumes in the
    // first frame that finds it true.
    flag = true;
    host.RunFrames(1);
    EXPECT_EQ(stepper.marks.size(), 1u);
  }
}

TEST_F(Fixture, EndOfFrameRunsAfterDrawingInTheSameFrame) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  long drawnAtResume = -1;
  auto step = [](Stepper* s, engine::headless::ScriptedPresenter* p, long* drawn) -> Step {
    co_await engine::WaitEndOfFrame{};
    *drawn = p->framesDrawn();
    s->marks.push_back("end");
  };
  long drawnBefore = host.input().framesDrawn();
  stepper.Run(step(&stepper, &host.input(), &drawnAtResume));
  host.RunFrames(1);
  ASSERT_EQ(stepper.marks.size(), 1u);
  // The count read inside the step already includes this frame's drawing, so the step resumed
  // after it and not in a later frame.
  EXPECT_EQ(drawnAtResume, drawnBefore + 1);
}

TEST_F(Fixture, TimeScaleZeroFreezesSecondsButNotFrames) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  stepper.Run(Seconds(&stepper, 0.1f, "seconds"));
  stepper.Run([](Stepper* s) -> Step {
    co_await engine::NextFrame{};
    s->marks.push_back("frame");
  }(&stepper));
  engine::Time::timeScale = 0.0f;
  // 300 frames pass while scaled time stands still: NextFrame resumes, but the 0.1 s wait does not
  // move until the scale is 1 again.
  host.Advance(5.0);
  EXPECT_EQ(stepper.marks, (std::vector<std::string>{"frame"}));
  engine::Time::timeScale = 1.0f;
  host.Advance(0.2);
  EXPECT_EQ(stepper.marks, (std::vector<std::string>{"frame", "seconds"}));
}

TEST_F(Fixture, AStepMayStopItsOwnerAndNestedStepsRunInside) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  auto inner = [](Stepper* s) -> Step {
    co_await engine::WaitSeconds{0.1f};
    s->marks.push_back("inner");
  };
  // The coroutine reads inner through this closure, so the closure has to stay alive while the
  // step needs it; here it lasts until the test ends.
  auto outer = [inner](Stepper* s) -> Step {
    co_await inner(s);
    s->marks.push_back("outer");
    // Stopping does not cut off the step that asks for it: the next mark is still written, and the
    // step is dropped at the wait after that.
    s->StopAllSteps();
    s->marks.push_back("runs to its next wait");
    co_await engine::NextFrame{};
    s->marks.push_back("never");
  };
  stepper.Run(outer(&stepper));
  host.Advance(1.0);
  EXPECT_EQ(stepper.marks, (std::vector<std::string>{"inner", "outer", "runs to its next wait"}));
  EXPECT_EQ(scene.steps().PendingCount(), 0u);
}

TEST_F(Fixture, DelayedAndRepeatingCalls) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  int once = 0, repeated = 0;
  stepper.Invoke([&] { ++once; }, 0.5f);
  // The first call comes after 0.1 s and the rest 0.25 s apart; the fifth would fall at 1.1 s,
  // just past the first second.
  auto id = stepper.InvokeRepeating([&] { ++repeated; }, 0.1f, 0.25f);
  host.Advance(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 4);  // 0.1, 0.35, 0.6, 0.85
  // Without this, the next second would add calls at 1.1, 1.35, 1.6 and 1.85 s.
  stepper.StopStep(id);
  host.Advance(1.0);
  EXPECT_EQ(repeated, 4);
}

}  // namespace

namespace {

Step UntilShared(Stepper* s, std::shared_ptr<bool> ready) {
  // The condition holds its own copy of the pointer, and the named wait lives in the coroutine's
  // frame, so both last across the suspension.
  engine::WaitUntil wait{[ready] { return *ready; }};
  co_await wait;
  s->marks.push_back("m");
}

}  // namespace

TEST_F(Fixture, AConditionThatOwnsWhatItReadsIsAwaitedByName) {
  auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
  host.RunFrames(1);
  auto ready = std::make_shared<bool>(false);
  stepper.Run(UntilShared(&stepper, ready));
  host.RunFrames(3);
  EXPECT_TRUE(stepper.marks.empty());
  *ready = true;
  host.RunFrames(1);
  EXPECT_EQ(stepper.marks.size(), 1u);
  // While waiting, the step's parameter and the condition each held a copy besides this one; both
  // are released with the finished step.
  EXPECT_EQ(ready.use_count(), 1) << "the finished wait keeps no copy";
}
