/*
 * Builds the keyframe clips for the board, the corners and the effects and adds them to the
 * animators under the names by which they are played. A builder that scales its object reads the
 * scale once and writes its keys as multiples of it, so it has to run while the object is at its
 * resting scale. Clips hand control back through named events: the single glow and the flash, for
 * example, switch their objects off at the end.
 */
#include "board/effects/BoardClips.h"

#include <vector>

#include "board/AvatarController.h"
#include "board/TableRotate.h"
#include "board/effects/EffectSprites.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"

namespace brisquel {

namespace {

using engine::Ease;

// A quarter turn clockwise onto `to`, with the scale passing through `mid` × rest halfway.
engine::Clip QuarterTurn(float seconds, float to, engine::Vec2 rest, float mid) {
  engine::Clip clip(seconds);
  // Starting at to + 90 makes the turn run clockwise: for to = −180 it goes from −90 down to −180.
  clip.Rotation("", {{0.0f, to + 90.0f, Ease::InOutQuad}, {seconds, to}});
  clip.Scale(
      "",
      {{0.0f, rest, Ease::OutQuad}, {seconds * 0.5f, rest * mid, Ease::InQuad}, {seconds, rest}});
  return clip;
}

}  // namespace

float TableAngle(int s) {
  if (s < 0 || s > 3) return 0.0f;
  // Step 0 counts as a fourth quarter: −360, reached from −270, the angle where step 3 ends.
  return -90.0f * static_cast<float>(s == 0 ? 4 : s);
}

float AvatarAngle(int state) {
  return -90.0f * static_cast<float>(state >= 1 && state <= 3 ? state : state == 0 ? 4 : 3);
}

void AddTableStates(engine::Animator& anim) {
  engine::Vec2 rest = anim.gameObject().localScale;
  for (int s = 0; s < 4; ++s) {
    // The board draws back a little while it turns, as if lifted off the table.
    engine::Clip clip = QuarterTurn(kTableTurnSeconds, TableAngle(s), rest, 0.94f);
    clip.AddEvent(0.0f, kHideYouText);
    clip.AddEvent(kTableTurnSeconds, kShowYouText);
    anim.AddState(TableRotate::TableState(s), std::move(clip));
  }
}

void AddAvatarStates(engine::Animator& anim) {
  engine::Vec2 rest = anim.gameObject().localScale;
  for (int state = 0; state < 4; ++state) {
    engine::Clip clip = QuarterTurn(kAvatarTurnSeconds, AvatarAngle(state), rest, 1.12f);
    clip.AddEvent(0.0f, kNotInteractable);
    clip.AddEvent(kAvatarTurnSeconds, kInteractable);
    anim.AddState(AvatarController::StateName(state), std::move(clip));
  }
}

void AddDiceGlowStates(engine::Animator& anim) {
  engine::Vec2 rest = anim.gameObject().localScale;
  constexpr float half = kDiceGlowSeconds * 0.5f;
  // The first and last keys match in alpha and in scale, so the repeat runs on without a jump.
  engine::Clip breath(kDiceGlowSeconds, true);
  breath.GraphicAlpha(
      "",
      {{0.0f, 0.45f, Ease::InOutQuad}, {half, 1.0f, Ease::InOutQuad}, {kDiceGlowSeconds, 0.45f}});
  breath.Scale("", {{0.0f, rest * 0.92f, Ease::InOutQuad},
                    {half, rest * 1.08f, Ease::InOutQuad},
                    {kDiceGlowSeconds, rest * 0.92f}});
  anim.AddState(kDiceGlowState, std::move(breath));

  // Alpha peaks at 0.35 × 0.9 = 0.315 s and scale at 0.45 s, so the glow is already fading while
  // it still grows.
  engine::Clip once(kDiceGlowOnceSeconds);
  once.GraphicAlpha("", {{0.0f, 0.0f, Ease::OutQuad},
                         {kDiceGlowOnceSeconds * 0.35f, 1.0f, Ease::InQuad},
                         {kDiceGlowOnceSeconds, 0.0f}});
  once.Scale("", {{0.0f, rest * 0.7f, Ease::OutQuad},
                  {kDiceGlowOnceSeconds * 0.5f, rest * 1.12f, Ease::InOutQuad},
                  {kDiceGlowOnceSeconds, rest}});
  once.AddEvent(kDiceGlowOnceSeconds, kOnGlowFinished);
  anim.AddState(kDiceGlowOnceState, std::move(once));
}

void AddCameraFlashStates(engine::Animator& anim) {
  engine::Vec2 rest = anim.gameObject().localScale;
  engine::Clip clip(kCameraFlashSeconds);
  clip.GraphicAlpha(
      "", {{0.0f, 0.0f, Ease::OutQuad}, {0.06f, 1.0f, Ease::InQuad}, {kCameraFlashSeconds, 0.0f}});
  clip.Scale("", {{0.0f, rest * 0.85f, Ease::OutQuad}, {kCameraFlashSeconds, rest * 1.25f}});
  clip.AddEvent(kCameraFlashSeconds, kSelfClose);
  anim.AddState(kCameraFlashState, std::move(clip));
}

void AddFireworksStates(engine::Animator& anim) {
  auto frames = FireworksFrames();
  std::vector<engine::Key<engine::Handle<engine::Sprite>>> keys;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    keys.push_back({kFireworksFrameSeconds * static_cast<float>(i), frames[i]});
  }
  // One frame length past the last key, so the last picture is held as long as the others: eight
  // pictures start at 0 to 2.1 s and the clip ends at 2.4 s.
  engine::Clip clip(kFireworksFrameSeconds * static_cast<float>(frames.size()));
  clip.ImageSprite("", keys);
  anim.AddState(kFireworksState, std::move(clip));
}

void AddTurnMarkerStates(engine::Animator& anim) {
  engine::Vec2 rest = anim.gameObject().localScale;
  constexpr float beat = kTurnMarkerBeatSeconds;
  engine::Clip clip(beat * static_cast<float>(kTurnMarkerBeats));
  std::vector<engine::Key<engine::Vec2>> scale;
  std::vector<engine::Key<float>> alpha;
  // Each beat writes only its start and its middle, and the next beat's start ends it: two beats
  // of 0.7 s put keys at 0, 0.35, 0.7 and 1.05 s.
  for (int i = 0; i < kTurnMarkerBeats; ++i) {
    float t = beat * static_cast<float>(i);
    scale.push_back({t, rest, Ease::InOutQuad});
    scale.push_back({t + beat * 0.5f, rest * 1.1f, Ease::InOutQuad});
    alpha.push_back({t, 1.0f, Ease::InOutQuad});
    alpha.push_back({t + beat * 0.5f, 0.6f, Ease::InOutQuad});
  }
  // Ends the last beat, at 1.4 s; the loop alone leaves the marker swollen and dimmed.
  scale.push_back({clip.duration, rest});
  alpha.push_back({clip.duration, 1.0f});
  clip.Scale("", scale);
  clip.GraphicAlpha("", alpha);
  anim.AddState(kTurnMarkerPulseState, std::move(clip));
}

}  // namespace brisquel
