#pragma once

namespace engine {
class Animator;
}

namespace brisquel {

/// The animation states of the board, the seat corners and the effects, written in code. Each
/// Add…States function adds its states to an animator placed on the object it animates; the
/// scene registers the named operations the states call (the effect components register their
/// own). Scales are relative to the object's scale when the states are added.

// A quarter turn of the board takes long enough to follow the seats moving and short enough not
// to hold up the start of a match; a corner, being small, turns faster. Both ease in and out.
constexpr float kTableTurnSeconds = 0.7f;
constexpr float kAvatarTurnSeconds = 0.5f;
/// One breath of the glow behind a die that waits for a tap; it repeats.
constexpr float kDiceGlowSeconds = 1.2f;
/// The single glow of the four dice after the board has turned.
constexpr float kDiceGlowOnceSeconds = 0.9f;
constexpr float kCameraFlashSeconds = 0.45f;
/// One beat of the turn marker's pulse when it arrives at a seat; it beats kTurnMarkerBeats times
/// and then rests.
constexpr float kTurnMarkerBeatSeconds = 0.7f;
constexpr int kTurnMarkerBeats = 2;
/// Eight pictures of fireworks, over the 2.5 s that the fireworks are shown.
constexpr float kFireworksFrameSeconds = 0.3f;

constexpr const char* kDiceGlowState = "DiceGlow";
constexpr const char* kDiceGlowOnceState = "DiceGlowOnce";
constexpr const char* kCameraFlashState = "cameraFlash";
constexpr const char* kFireworksState = "Fireworks";
constexpr const char* kTurnMarkerPulseState = "TurnMarkerPulse";

// The operations the states call.
constexpr const char* kHideYouText = "HideYouText";
constexpr const char* kShowYouText = "ShowYouText";
constexpr const char* kNotInteractable = "NotInteractable";
constexpr const char* kInteractable = "Interactable";
constexpr const char* kOnGlowFinished = "OnGlowFinished";
constexpr const char* kSelfClose = "SelfClose";

/// The board's rotation at table step `s` (0 to 3), degrees counter-clockwise: the board turns
/// clockwise a quarter per step, screen slot 1 to slot 2 being a clockwise quarter, and step 0
/// ends a full turn at −360. 0 for any other step.
float TableAngle(int s);
/// A corner's rotation at rotation state `state`, degrees: clockwise quarters like the board,
/// state 0 at −360 (the board's `defaultRot`); any other value is the last quarter's, −270.
float AvatarAngle(int state);

/// The board's "TableTo90" … "TableTo360": a quarter turn from the previous step's angle to
/// TableAngle, calling HideYouText as it begins and ShowYouText as it ends.
void AddTableStates(engine::Animator& anim);
/// A corner's "AvatarTo90" … "AvatarTo360": a quarter turn to AvatarAngle with a small lift,
/// calling NotInteractable as it begins and Interactable as it ends.
void AddAvatarStates(engine::Animator& anim);
/// The die glow's "DiceGlow" (a breathing pulse that repeats) and "DiceGlowOnce" (one pulse,
/// calling OnGlowFinished as it ends).
void AddDiceGlowStates(engine::Animator& anim);
/// "cameraFlash": a burst of light that fades, calling SelfClose as it ends.
void AddCameraFlashStates(engine::Animator& anim);
/// "Fireworks": the eight fireworks pictures once, on the animator's image.
void AddFireworksStates(engine::Animator& anim);
/// "TurnMarkerPulse": the turn marker swells and dims a little a few times, then rests at its own
/// scale and full alpha.
void AddTurnMarkerStates(engine::Animator& anim);

}  // namespace brisquel
