/*
 * Plays clips on a small board with an avatar inside it and checks what reaches the objects:
 * sampled values, fired events, the current state and its time. Clips are registered as named
 * states and started by Play or by a default state; the host's frames then move them on, and the
 * tests read the transforms, the image and the shared list of marks. Some tests squeeze a long
 * jump into one frame, so that the order of events and the left-over time show across ends, loops
 * and chained states.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace {

using engine::Animator;
using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Key;
using engine::Time;
using engine::Vec2;

struct AnimFixture : uitest::UiFixture {
  AnimFixture() {
    board = &Box(canvasObject, "board", 0, 0, 100, 100);
    avatar = &Box(*board, "avatar", 0, 0, 10, 10);
    image = &avatar->AddComponent<engine::Image>();
    // The animator sits on the board, so in the clips below the empty path is the board itself and
    // "avatar" is its child.
    anim = &board->AddComponent<Animator>();
  }
  // Adds an event at `t` that writes `mark` with the state's time when it fires.
  void Mark(Clip& clip, float t, const std::string& mark) {
    // The handler holds its own copy of the text but only a pointer to the fixture, so it must not
    // fire once the fixture is gone.
    clip.AddEvent(t, [this, mark] { marks.push_back(mark); });
  }
  // One frame of `seconds` of scaled time, as a long stall would give, whatever the host's cap.
  void BigFrame(float seconds) {
    // The host still runs one ordinary frame; the scale stretches it. At sixty frames a second,
    // 1.6 s needs a scale of 96. Afterwards the scale becomes 1, whatever it was before.
    Time::timeScale = seconds / engine::headless::HeadlessHost::kFrameSeconds;
    host.RunFrames(1);
    Time::timeScale = 1.0f;
  }
  GameObject* board = nullptr;
  GameObject* avatar = nullptr;
  engine::Image* image = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> marks;
};

TEST_F(AnimFixture, KeyframesInterpolateOnTheObjectAndChildPaths) {
  auto red = std::make_shared<engine::Sprite>();
  auto blue = std::make_shared<engine::Sprite>();
  Clip clip(1.0f);
  // The last track names an object that does not exist; it must be skipped without disturbing the
  // others.
  clip.Rotation("", {{0.0f, 0.0f}, {1.0f, 90.0f}})
      .Scale("avatar", {{0.0f, {1, 1}, Ease::InQuad}, {1.0f, {3, 3}}})
      .GraphicColor("avatar", {{0.0f, {1, 1, 1, 0}}, {0.5f, {0, 0, 0, 1}}})
      .ImageSprite("avatar", {{0.0f, red}, {0.5f, blue}})
      .Position("missing/child", {{0.0f, {5, 5}}});
  anim->AddState("TableTo90", clip);
  anim->Play("TableTo90");
  EXPECT_EQ(image->sprite, red);  // first values at once
  EXPECT_FLOAT_EQ(board->localRotation, 0.0f);
  host.Advance(0.25);
  EXPECT_NEAR(board->localRotation, 22.5f, 1e-3f);
  // The ease set on a key shapes the stretch that starts there: a quarter of the way, squared, is
  // 0.0625 of the step from 1 to 3.
  EXPECT_NEAR(avatar->localScale.x, 1.0f + 2.0f * 0.0625f, 1e-4f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
  EXPECT_EQ(image->sprite, red);
  // The colour goes on changing until 0.5 s, yet the count may rise by one only, for the swap of
  // sprites. Neither a new tint nor setting the same sprite again may cost a redraw.
  int redraws = image->redrawCount();
  host.Advance(0.5);
  EXPECT_EQ(image->sprite, blue);
  EXPECT_EQ(image->redrawCount(), redraws + 1);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);  // held after the last key
  EXPECT_TRUE(anim->IsPlaying());
  host.Advance(0.5);
  EXPECT_EQ(board->localRotation, 90.0f);  // exactly the final value
  EXPECT_EQ(avatar->localScale, (Vec2{3, 3}));
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->currentState(), "TableTo90");
}

TEST_F(AnimFixture, EventsFireOnceEachUnderFrameJumpsAndAtTheEnd) {
  Clip clip(1.0f);
  Mark(clip, 0.0f, "start");
  Mark(clip, 0.5f, "middle");
  Mark(clip, 0.5f, "middle2");
  Mark(clip, 1.0f, "end");
  Mark(clip, 7.0f, "late");  // past the end: fires at the end
  anim->AddState("once", clip);
  // The jumps cover many small frames, a few that step over several events, and one that passes
  // the whole clip. Playing the finished state again must arm its events afresh.
  for (float jump : {1.0f / 60.0f, 0.3f, 5.0f}) {
    marks.clear();
    anim->Play("once");
    while (anim->IsPlaying()) BigFrame(jump);
    // One more frame after the end would show an event that fires twice.
    BigFrame(jump);
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "middle", "middle2", "end", "late"}))
        << "frames of " << jump << " s";
  }
}

TEST_F(AnimFixture, LoopingStateFiresItsEventsOncePerTurnPassed) {
  Clip spin(0.5f, true);
  spin.Rotation("", {{0.0f, 0.0f}, {0.5f, 360.0f}});
  Mark(spin, 0.0f, "top");
  Mark(spin, 0.25f, "half");
  anim->AddState("spin", spin);
  anim->Play("spin");
  BigFrame(1.6f);  // three turns and a bit: four starts, three halves, then 0.1 s in
  EXPECT_EQ(marks, (std::vector<std::string>{"top", "half", "top", "half", "top", "half", "top"}));
  EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-4f);
  // 0.1 s into a turn of 0.5 s is a fifth of 360 degrees.
  EXPECT_NEAR(board->localRotation, 72.0f, 1e-2f);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimFixture, TimeScaleZeroFreezesAScaledAnimatorButNotAnUnscaledOne) {
  Clip clip(1.0f);
  clip.Rotation("", {{0.0f, 0.0f}, {1.0f, 100.0f}});
  Mark(clip, 0.0f, "start");
  anim->AddState("turn", clip);
  auto& other = Box(canvasObject, "other", 0, 0, 1, 1).AddComponent<Animator>();
  other.updateMode = Animator::UpdateMode::Unscaled;
  other.AddState("turn", Clip(1.0f).Rotation("", {{0.0f, 0.0f}, {1.0f, 100.0f}}));
  anim->Play("turn");
  other.Play("turn");
  Time::timeScale = 0.0f;
  host.Advance(0.5);
  EXPECT_EQ(board->localRotation, 0.0f);
  EXPECT_TRUE(marks.empty());  // no time has passed for it, not even its start
  // The board turns 100 degrees a second, about 1.7 a frame, so a tolerance of 0.5 still catches
  // one frame too many or too few.
  EXPECT_NEAR(other.gameObject().localRotation, 50.0f, 0.5f);
  Time::timeScale = 1.0f;
  host.Advance(0.5);
  EXPECT_NEAR(board->localRotation, 50.0f, 0.5f);
  EXPECT_EQ(marks, (std::vector<std::string>{"start"}));
  anim->speed = 0.0f;
  host.Advance(0.5);
  EXPECT_NEAR(board->localRotation, 50.0f, 0.5f);
}

TEST_F(AnimFixture, StateChainsToItsNextWithTheLeftOverTime) {
  Clip flash(0.5f);
  flash.GraphicAlpha("avatar", {{0.0f, 1.0f}, {0.5f, 0.0f}});
  Mark(flash, 0.5f, "flashEnd");
  Clip idle(2.0f, true);
  idle.Rotation("", {{0.0f, 0.0f}, {2.0f, 360.0f}});
  Mark(idle, 0.0f, "idleStart");
  // The next state is given by name and may be added later, as "idle" is here.
  anim->AddState("cameraFlash", flash, "idle");
  anim->AddState("idle", idle);
  anim->Play("cameraFlash");
  // The flash uses 0.5 s of the frame and idle gets the other 0.25 s, an eighth of its 2 s turn,
  // hence 45 degrees.
  BigFrame(0.75f);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_NEAR(anim->stateTime(), 0.25f, 1e-4f);
  EXPECT_EQ(image->color.a, 0.0f);  // the first state's end was applied
  EXPECT_NEAR(board->localRotation, 45.0f, 1e-2f);
  EXPECT_EQ(marks, (std::vector<std::string>{"flashEnd", "idleStart"}));
}

TEST_F(AnimFixture, NamedOperationsAndHandlersThatStopTheAnimator) {
  // As a corner's turn does: its end event disables the animator, which keeps the rotation.
  Clip turn(1.0f);
  turn.Rotation("", {{0.0f, 0.0f}, {1.0f, 90.0f}});
  turn.AddEvent(0.0f, "NotInteractable").AddEvent(1.0f, "Interactable");
  Mark(turn, 1.0f, "after");
  // The state is its own successor, so without the handler a 3 s frame would play it again and
  // again. Disabling it at the first end must also hold back "after", which is due at the same
  // moment.
  anim->AddState("AvatarTo90", turn, "AvatarTo90");
  anim->RegisterOperation("NotInteractable", [this] { marks.push_back("NotInteractable"); });
  anim->RegisterOperation("Interactable", [this] {
    marks.push_back("Interactable");
    anim->SetEnabled(false);
  });
  anim->Play("AvatarTo90");
  BigFrame(3.0f);
  EXPECT_EQ(marks, (std::vector<std::string>{"NotInteractable", "Interactable"}));
  EXPECT_EQ(board->localRotation, 90.0f);
  host.RunFrames(5);
  EXPECT_EQ(marks.size(), 2u);
  // A handler that plays another state ends the old one's events there.
  Clip jump(1.0f);
  jump.AddEvent(0.2f, [this] { anim->Play("AvatarTo90"); });
  Mark(jump, 0.6f, "never");
  anim->AddState("jump", jump);
  anim->SetEnabled(true);
  anim->Play("jump");
  // The jump's event comes 0.2 s into the frame. The rest of the frame is not passed on to the
  // newly played state, so its time stays 0 and its own event at 0 has not fired, which leaves the
  // count at two.
  BigFrame(0.4f);
  EXPECT_EQ(anim->currentState(), "AvatarTo90");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
  EXPECT_EQ(marks.size(), 2u);
}

TEST_F(AnimFixture, UnknownStatesAreIgnoredSilentlyMissingOperationsLoggedOnce) {
  engine::LogCapture capture;
  anim->Play("NoSuchState");
  EXPECT_EQ(anim->currentState(), "");
  EXPECT_FALSE(anim->IsPlaying());
  Clip clip(0.1f, true);
  clip.AddEvent(0.05f, "OnGlowFinished");
  anim->AddState("DiceGlow", clip);
  anim->Play("DiceGlow");
  // The loop passes its event about ten times in this second, but the missing operation is logged
  // once. The capture began before the unknown state was played, so the count of one also proves
  // that call silent.
  host.Advance(1.0);
  ASSERT_EQ(capture.All().size(), 1u);
  EXPECT_TRUE(capture.Contains("Animation event OnGlowFinished has no operation on canvas/board"));
}

TEST_F(AnimFixture, DefaultStateStartsWhenTheAnimatorFirstBecomesActive) {
  GameObject& glow = Box(canvasObject, "glow", 0, 0, 10, 10);
  // Hidden before the animator is added, so that it cannot become active until its default state
  // is set.
  glow.SetActive(false);
  auto& a = glow.AddComponent<Animator>();
  a.AddState("DiceGlowOnce", Clip(0.5f).Scale("", {{0.0f, {2, 2}}, {0.5f, {1, 1}}}));
  a.defaultState = "DiceGlowOnce";
  glow.SetActive(true);
  EXPECT_EQ(a.currentState(), "DiceGlowOnce");
  EXPECT_EQ(glow.localScale, (Vec2{2, 2}));
}

TEST_F(AnimFixture, CycleOfInstantStatesDoesNotHangTheFrame) {
  anim->AddState("a", Clip(0.0f), "b");
  anim->AddState("b", Clip(0.0f), "a");
  anim->Play("a");
  // Neither state uses up any time, so following the chain until the frame's time is spent would
  // never end. Getting past this line is the main check.
  host.RunFrames(2);
  EXPECT_TRUE(anim->IsPlaying());
}

}  // namespace
