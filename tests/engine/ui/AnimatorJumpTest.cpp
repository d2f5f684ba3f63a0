#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Image.h"

namespace {

using engine::Step;

class Stepper : public engine::Component {
 public:
  std::vector<std::string> marks;
  std::uint64_t Run(Step s) { return StartStep(std::move(s)); }
};

// How an animation is set up for the run-ahead comparison.
struct AnimationCase {
  const char* name;
  bool loop;
  bool chain;
  float eventAt;  // no event when negative
  bool unscaled;
  bool sprites;
  float timeScale;
};

struct AnimationTrace {
  std::vector<std::string> log;
  std::int64_t frames;
  double time;
  // Frames jumped over in the first 50, while the animation plays.
  long skippedWhilePlaying;
};

std::string Describe(const engine::GameObject& root, const engine::GameObject& child,
                     const engine::Animator& anim) {
  return std::to_string(engine::Time::frameCount) + " " + anim.currentState() + " " +
         std::to_string(anim.stateTime()) + " " + std::to_string(root.localRotation) + " " +
         std::to_string(child.localScale.x) + "," + std::to_string(child.localScale.y) +
         (anim.IsPlaying() ? " playing" : " stopped");
}

AnimationTrace Animate(const AnimationCase& a, bool jump, bool lean) {
  engine::Time::Reset();
  engine::Time::timeScale = a.timeScale;
  engine::Scene scene;
  auto& root = scene.CreateObject("root");
  auto& child = scene.CreateObject("child", &root);
  auto& anim = root.AddComponent<engine::Animator>();
  auto& s = scene.CreateObject("s").AddComponent<Stepper>();
  std::vector<std::string> log;
  engine::Clip first(0.7f, a.loop);
  first.Scale("child", {{0.0f, {1.0f, 1.0f}}, {0.7f, {2.0f, 3.0f}}})
      .Rotation("", {{0.0f, 0.0f}, {0.7f, 90.0f}});
  if (a.sprites) {
    child.AddComponent<engine::Image>();
    auto one = std::make_shared<engine::Sprite>();
    auto two = std::make_shared<engine::Sprite>();
    first.ImageSprite("child", {{0.0f, one}, {0.3f, two}, {0.5f, one}});
  }
  if (a.eventAt >= 0.0f) {
    first.AddEvent(a.eventAt, [&] { log.push_back("event " + Describe(root, child, anim)); });
  }
  anim.AddState("first", first, a.chain ? "second" : "");
  engine::Clip second(0.4f);
  second.Scale("child", {{0.0f, {2.0f, 3.0f}}, {0.4f, {0.5f, 0.5f}}});
  second.AddEvent(0.4f, [&] { log.push_back("end " + Describe(root, child, anim)); });
  anim.AddState("second", second);
  anim.updateMode =
      a.unscaled ? engine::Animator::UpdateMode::Unscaled : engine::Animator::UpdateMode::Scaled;
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(jump);
  host.loop().SetLean(lean);
  host.RunFrames(1);
  anim.Play("first");
  // A step that reads the animated values in its own frame, at uneven times.
  s.Run([](Stepper* st, engine::GameObject* r, engine::GameObject* c, engine::Animator* an,
           std::vector<std::string>* out) -> Step {
    static constexpr float kWaits[] = {0.13f, 0.05f, 0.31f, 0.02f, 0.4f, 0.9f};
    for (float wait : kWaits) {
      co_await engine::WaitSeconds{wait};
      out->push_back("step " + Describe(*r, *c, *an));
    }
    st->marks.push_back("done");
  }(&s, &root, &child, &anim, &log));
  // Looked at between uneven runs of frames, as a script looks between its advances.
  long skippedWhilePlaying = 0;
  for (long stride : {1L, 5L, 13L, 2L, 29L, 7L, 40L, 3L, 60L, 90L}) {
    host.RunFrames(stride);
    log.push_back("look " + Describe(root, child, anim));
    if (engine::Time::frameCount == 51) skippedWhilePlaying = host.FramesSkipped();
  }
  return {log, engine::Time::frameCount, engine::Time::time, skippedWhilePlaying};
}

// A playing animation is run ahead by the jumping clock and leaves, at every frame anything
// looks at it, the values, times and events of stepping every frame.
TEST(ClockJump, AnAnimationRunAheadLeavesWhatSteppingLeaves) {
  const AnimationCase cases[] = {
      {"ends", false, false, -1.0f, false, false, 1.0f},
      {"event midway", false, false, 0.35f, false, false, 1.0f},
      {"event at the start", false, false, 0.0f, false, false, 1.0f},
      {"loops", true, false, 0.2f, false, false, 1.0f},
      {"chains", false, true, 0.6f, false, false, 1.0f},
      {"half speed", false, true, 0.35f, false, false, 0.5f},
      {"unscaled at half speed", false, true, 0.35f, true, false, 0.5f},
      {"frozen", false, false, 0.35f, false, false, 0.0f},
      {"switches sprites", false, false, -1.0f, false, true, 1.0f},
  };
  for (const AnimationCase& a : cases) {
    SCOPED_TRACE(a.name);
    AnimationTrace stepped = Animate(a, false, false);
    for (bool lean : {false, true}) {
      SCOPED_TRACE(lean ? "lean" : "full frames");
      AnimationTrace jumped = Animate(a, true, lean);
      EXPECT_EQ(jumped.log, stepped.log);
      EXPECT_EQ(jumped.frames, stepped.frames);
      EXPECT_EQ(jumped.time, stepped.time);
      // The animation itself is jumped over, not only the rest after it.
      if (!a.sprites) {
        EXPECT_GT(jumped.skippedWhilePlaying, 25) << "nothing run ahead";
      }
    }
  }
}

}  // namespace
