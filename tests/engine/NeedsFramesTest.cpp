#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"

namespace {

// Tells the scene when it starts and stops needing frames, as an animation does when it starts
// and ends, instead of being asked.
class NeedTeller : public engine::Component {
 public:
  NeedTeller() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return busy; }
  void Need(bool on) {
    busy = on;
    SetNeedsFrames(on);
  }

 private:
  bool busy = false;
};

// The scene walks a component for the work it overrides: one of each kind.
class Teller : public NeedTeller {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

class FixedTeller : public NeedTeller {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// The scene's count of told needs follows every way a component comes and goes: its own word,
// its enabled flag, its object's activity and its destruction.
TEST(NeedsFrames, AToldNeedCountsOnlyWhileItsComponentIsOnItsWalkList) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& a = scene.CreateObject("a");
  auto& b = scene.CreateObject("b");
  auto& first = a.AddComponent<Teller>();
  auto& second = b.AddComponent<Teller>();
  auto& fixed = b.AddComponent<FixedTeller>();
  engine::headless::HeadlessHost host(scene);
  host.RunFrames(1);
  struct Row {
    const char* what;
    std::function<void()> act;
    bool update;
    bool fixedStep;
  };
  const std::vector<Row> rows = {
      {"at rest", [] {}, false, false},
      {"the first needs", [&] { first.Need(true); }, true, false},
      {"the second needs too", [&] { second.Need(true); }, true, false},
      {"the first rests", [&] { first.Need(false); }, true, false},
      {"the second rests", [&] { second.Need(false); }, false, false},
      {"told twice",
       [&] {
         first.Need(true);
         first.Need(true);
       },
       true, false},
      {"disabled", [&] { first.SetEnabled(false); }, false, false},
      {"rests while disabled", [&] { first.Need(false); }, false, false},
      {"needs while disabled", [&] { first.Need(true); }, false, false},
      {"enabled again", [&] { first.SetEnabled(true); }, true, false},
      {"its object hidden", [&] { a.SetActive(false); }, false, false},
      {"shown again", [&] { a.SetActive(true); }, true, false},
      {"a fixed step needed", [&] { fixed.Need(true); }, true, true},
      {"the first rests again", [&] { first.Need(false); }, false, true},
      {"the fixed one's object hidden", [&] { b.SetActive(false); }, false, false},
      {"shown again", [&] { b.SetActive(true); }, false, true},
      {"destroyed",
       [&] {
         scene.Destroy(b);
         host.RunFrames(1);
       },
       false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.act();
    EXPECT_EQ(scene.AnyUpdateNeedsFrames(), row.update);
    EXPECT_EQ(scene.AnyFixedNeedsFrames(), row.fixedStep);
  }
}

// A told need holds the jumping clock to every frame and reaches the component's Update in a
// lean frame; once it rests, the frames are jumped over again.
TEST(NeedsFrames, AToldNeedGetsItsFramesAndItsRestLetsTheClockJump) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& t = scene.CreateObject("t").AddComponent<Teller>();
  engine::headless::HeadlessHost host(scene);
  host.SetTimeJump(true);
  host.loop().SetLean(true);
  // The first frame starts it and reaches every Update.
  host.RunFrames(1);
  int first = t.updates;
  long skipped = host.FramesSkipped();
  host.RunFrames(30);
  EXPECT_EQ(t.updates, first);
  EXPECT_EQ(host.FramesSkipped(), skipped + 30);
  t.Need(true);
  host.RunFrames(30);
  EXPECT_EQ(t.updates, first + 30);
  EXPECT_EQ(host.FramesSkipped(), skipped + 30);
  t.Need(false);
  host.RunFrames(30);
  EXPECT_EQ(t.updates, first + 30);
  EXPECT_EQ(host.FramesSkipped(), skipped + 60);
}

}  // namespace
