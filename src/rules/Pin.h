#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class Button;
class Image;
}  // namespace engine

namespace brisquel {

class PinFaceView;
class PinMotion;
class Player;
class PlayersManager;

/// Where a travelling pin is after some of its coming physics steps, worked out ahead of them.
struct PinWalk {
  engine::Vec2 position;
  engine::Vec2 scale;
  int pinPos = 0;
  int steps = 0;
  bool sameField = true;
  /// Paused on a field until the first frame whose time reaches resumeAt.
  bool paused = false;
  double resumeAt = 0.0;
  /// Field sounds asked for on the way.
  int sounds = 0;
};

/// One of a seat's four pieces: its place on the seat's path, its entry from the yard, its move
/// field by field, the strike of other seats' pins where it lands, its way back to the yard when
/// struck, and the hand-over to the seat's decision when a move is complete. The motion runs in
/// the physics step, only while the pin travels; positions are in board units, in the space of
/// the board that carries the sixteen pieces. The board's PinMotion runs the physics step of the
/// pins that travel.
class Pin : public engine::Component {
 public:
  /// The distances of the current physics step along the path and to or from the yard.
  static inline float step = 0.0f;
  static inline float step1 = 0.0f;
  /// How fast the piece swells between two fields, per unit of the step's distance.
  static constexpr float kScaleRate = 7.0f;
  /// The pause on each field of a move after the first while no sound holds it longer.
  static constexpr float kFieldPause = 0.02f;

  Player* player = nullptr;
  engine::Vec2 homePos;
  /// The visible piece that moves and scales; its tag is the seat id.
  engine::GameObject* pin = nullptr;
  engine::GameObject* selector = nullptr;
  engine::Image* pinSprite = nullptr;
  /// The avatar picture on the piece, placed on the face of each design.
  PinFaceView* face = nullptr;
  engine::GameObject* effect = nullptr;
  /// What a tap on the piece reaches; the piece is touchable while it is interactable.
  engine::Button* pinButton = nullptr;

  int pinPos = 0;
  int steps = 0;
  bool move = false;
  bool goHome = false;
  bool goStart = false;
  bool pinFinalPos = false;
  bool PIN_GONE_HOME = false;
  bool PIN_START_GONE_HOME = false;
  bool pinAtFinish = false;
  bool pinAtStart = false;
  bool pinAtYard = true;
  bool pinSelectable = false;
  bool pinHaveObsticale = false;
  bool sameField = true;
  std::vector<Pin*> toEat;
  bool audioPlaying = false;
  bool FLASH_SPEED = false;
  float speed = 0.25f;
  float speed1 = 1.0f;
  engine::Vec2 newSize{1.2f, 1.2f};
  /// Seconds before a CPU seat decides after a move; flash speed leaves it alone.
  float pauseSmall = 0.5f;

  /// The match director, on the central object; the pin takes its seat's when none is wired.
  PlayersManager* playersManager = nullptr;
  /// The board's runner of the physics step, and this pin's slot in PlayersManager.allPins.
  PinMotion* motion = nullptr;
  int slot = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// The pin's update in every fixed physics step: travel, return to the yard, entry, and the
  /// decision once the pins it struck are home. Does nothing while the pin is at rest.
  void PhysicsStep();
  /// Active and started, so its physics step may run.
  bool Running() const { return started && isActiveAndEnabled(); }

  /// The pin was tapped, or chosen by its seat's automatic choice (`automatic`).
  void PinClicked(bool automatic = false);
  /// Back into the yard state (1 at a match start, 0 when a struck pin is home; the same).
  void Reset(int type);
  void GoToHome();
  /// The strike test for the field this pin stands on; fills toEat.
  bool IsPinsToEat();
  /// How many of the struck pins are back in their yards.
  int AllPinsAtYard() const;
  /// Waypoint `pos` of the owning seat.
  engine::Vec2 GetPosition(int pos) const;
  /// Whether this pin stands on one of the four start fields.
  bool IsHomeField() const;
  void SetIsFinalPinPosition();
  /// Shows pin design `num` (0-based) in this pin's seat colour.
  void SetPinSprite(int num);
  void ShowEffect();
  void SetTouchable(bool touchable);
  bool Touchable() const;

  /// Moving, struck and returning, entering, or waiting for the pins it struck.
  bool Travelling() const {
    // Bitwise, so that the idle case is one branch: this is asked of every pin every frame.
    return static_cast<bool>(move | goHome | goStart | PIN_GONE_HOME | PIN_START_GONE_HOME);
  }
  /// The CPU seat's decision after a landing is still to come.
  bool DecisionPending() const;
  /// Stops wherever it stands: no travel, entry, return or wait for struck pins is left.
  void StopMotion();

  void TriggerFlashSpeedOn();
  void TriggerFlashSpeedOff();

  /// Whether a field after the first of a move asks for its sound and pauses.
  bool FieldSoundOn() const { return !FLASH_SPEED && Effects() != nullptr; }
  /// Whether that pause is the short one, since no sound is playing.
  bool FieldPauseIsShort() const;
  /// Fields of the move were passed ahead of the frames, as PinMotion worked them out: takes
  /// the walk's place on the path, asks for its field sounds and, when it ends paused, waits out
  /// the pause until its deadline.
  void CoastedOverFields(const PinWalk& walk);
  /// What every physics step of a move or an entry does besides moving the piece (to the front,
  /// the selector off), for steps run ahead of the frames.
  void StepsRanAhead();

  static void ResetStatics() { step = step1 = 0.0f; }

 private:
  engine::Step PinAction(int actionType);
  engine::Step WaitForAudioStop();
  engine::Step PauseUntil(double at);
  /// The effects source the pin's sounds play on, or none when nothing plays them.
  engine::AudioSource* Effects() const;
  engine::Step CloseEffect();

  void MoveAlongPath();
  void CompleteMove();
  void ReturnHome();
  void Enter();
  /// The seat's move table for the move just made, carried out at once.
  void Decide();
  void BringToFront();
  /// Tells the board's physics step that this pin travels.
  void Wake();
  void StartPinAction(int actionType);

  std::uint64_t pinActionStep = 0;
  bool started = false;
};

}  // namespace brisquel
