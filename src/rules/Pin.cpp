/*
 * Carries one piece of a seat from its click to the seat's decision. A click raises a travel flag
 * and wakes the board's runner, whose physics step then walks the piece along the seat's waypoints
 * or brings it in from the yard. On landing, the strike test sends other seats' pins home, and
 * this pin keeps travelling until all of them are in their yards; only then does the seat decide.
 * While `audioPlaying` is set the physics step stands still, and a delayed step clears it. Steps
 * worked out ahead of the frames come back through `StepsRanAhead` and `CoastedOverFields`, which
 * must leave the same state as the stepped code.
 */
#include "rules/Pin.h"

#include <algorithm>
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rules/BoardLayout.h"
#include "rules/LocalStats.h"
#include "rules/MatchEvents.h"
#include "rules/PinFaceView.h"
#include "rules/PinMotion.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/SaturatingAdd.h"
#include "rules/SoundIds.h"

namespace brisquel {

namespace {
// Speeds are multiplied by `smoothDeltaTime`: at 1/60 s a walking piece covers 0.22 / 60, about
// 0.0037 board units, in a physics step.
constexpr float kSpeed = 0.22f;
constexpr float kSpeedYard = 0.75f;
constexpr float kFlashSpeed = 1000.0f;
// Waypoint indices 0 to 39 are the track, where strikes happen; 40 to 43 are the seat's finish
// fields.
constexpr int kFirstFinishField = 40;
constexpr int kLastTrackField = 39;
}  // namespace

void Pin::Start() {
  started = true;
  if (!playersManager && player) playersManager = player->pManager;
  pauseSmall = 0.5f;
  // The design in use is the shop's; it answers by showing it.
  MatchEvents::onPinShown.Raise(this);
  newSize = {1.2f, 1.2f};
  if (pin) pin->localPosition = homePos;
}

void Pin::OnEnable() {
  FLASH_SPEED = false;
  MatchEvents::onFlashSpeedOn += Bind<&Pin::TriggerFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff += Bind<&Pin::TriggerFlashSpeedOff>(this);
  speed = kSpeed;
  speed1 = kSpeedYard;
}

void Pin::OnDisable() {
  FLASH_SPEED = false;
  speed = kSpeed;
  speed1 = kSpeedYard;
  // The slots are static and outlive the pin, so each handler added in `OnEnable` has to come off
  // here.
  MatchEvents::onFlashSpeedOn -= Bind<&Pin::TriggerFlashSpeedOn>(this);
  MatchEvents::onFlashSpeedOff -= Bind<&Pin::TriggerFlashSpeedOff>(this);
  // `StopAllSteps` below also cancels a waiting `CloseEffect`, so the effect has to be switched
  // off here.
  if (effect) effect->SetActive(false);
  StopAllSteps();
}

void Pin::TriggerFlashSpeedOn() {
  // Only CPU seats speed up. Switching off needs no such test, because it merely restores the
  // normal speeds.
  if (!player || !player->isCPu) return;
  speed = speed1 = kFlashSpeed;
  FLASH_SPEED = true;
}

void Pin::TriggerFlashSpeedOff() {
  FLASH_SPEED = false;
  speed = kSpeed;
  speed1 = kSpeedYard;
}

void Pin::SetPinSprite(int num) {
  if (!pinSprite || !player) return;
  // Folders count from 1: design 0 of seat 3 loads "Pins/model1/3".
  pinSprite->sprite = engine::Resources::LoadSprite("Pins/model" + std::to_string(num + 1) + "/" +
                                                    std::to_string(player->playerId));
  pinSprite->SetAllDirty();
  if (face) face->ShowDesign(num);
}

void Pin::SetTouchable(bool touchable) {
  if (pinButton) pinButton->interactable = touchable;
}

bool Pin::Touchable() const {
  return pinButton && pinButton->interactable;
}

void Pin::PinClicked(bool automatic) {
  if (!pinSelectable) return;
  // Clearing the whole seat before anything moves makes a second tap, on this pin or a sister pin,
  // return at the guard above.
  for (Pin* p : player->pins) p->pinSelectable = false;
  if (player->playerId != PlayersManager::ACTIVE_PLAYER) return;
  // Only a person's own choice is reported, as the pin's 0-based index within its seat; automatic
  // choices are left out.
  if (!automatic && playersManager) {
    auto index = std::find(player->pins.begin(), player->pins.end(), this) - player->pins.begin();
    playersManager->ReportDecision(
        {MatchDecision::Kind::Pin, player->playerId, static_cast<int>(index)});
  }
  player->PLAYER_MOVE_COUNT += 1;
  ++player->tally.moves;
  for (Pin* p : player->pins) {
    if (p->selector) p->selector->SetActive(false);
  }
  if (selector) selector->SetActive(true);
  // A piece standing on its yard place enters; from anywhere else it walks `finalSide` fields.
  if (BoardLayout::SameField(pin->localPosition, homePos))
    goStart = true;
  else
    move = true;
  Wake();
}

void Pin::GoToHome() {
  goHome = true;
  Wake();
}

// There is no counterpart to call at rest: the runner drops the slot itself once it finds
// `Travelling()` false.
void Pin::Wake() {
  if (motion) motion->Wake(slot);
}

void Pin::PhysicsStep() {
  if (audioPlaying || !Travelling()) return;
  if (move) MoveAlongPath();
  if (goHome) ReturnHome();
  if (goStart) Enter();
  // The wait cannot end in the step that struck, since pins are struck only while `pinAtYard` is
  // false and get it back in `Reset`. The flag is cleared first so that the decision is made once.
  if (PIN_START_GONE_HOME && AllPinsAtYard() == static_cast<int>(toEat.size())) {
    PIN_START_GONE_HOME = false;
    Decide();
  }
  if (PIN_GONE_HOME && AllPinsAtYard() == static_cast<int>(toEat.size())) {
    PIN_GONE_HOME = false;
    Decide();
  }
}

void Pin::MoveAlongPath() {
  step = speed * engine::Time::smoothDeltaTime;
  BringToFront();
  if (selector) selector->SetActive(false);
  pinAtStart = false;
  // A move never aims past the last finish field; an index off the path would read nothing.
  if (pinPos < 0 || pinPos >= static_cast<int>(player->waypoints.size())) return;
  if (!(pin->localScale == newSize)) {
    pin->localScale = engine::MoveTowards(pin->localScale, newSize, kScaleRate * step);
  }
  engine::Vec2 target = player->waypoints[static_cast<std::size_t>(pinPos)];
  pin->localPosition = engine::MoveTowards(pin->localPosition, target, step);
  if (!BoardLayout::SameField(pin->localPosition, target)) return;
  // The piece swells between two fields and shrinks back on each.
  pin->localScale = {1.0f, 1.0f};
  // The first target is the field the pin already stands on. From field 0 with a roll of 3,
  // arrivals at 0, 1 and 2 raise `steps` to 3 and `pinPos` to 3, and the arrival at 3 completes
  // the move. `sameField` keeps that first arrival silent and without a pause.
  if (steps < player->finalSide) {
    if (!sameField && !FLASH_SPEED && Effects()) {
      MatchEvents::PlaySound(SoundIds::SOUND_BOARD_HIT);
      audioPlaying = true;
      StartStep(WaitForAudioStop());
    }
    steps += 1;
    pinPos += 1;
    sameField = false;
    return;
  }
  CompleteMove();
}

void Pin::CompleteMove() {
  move = false;
  if (selector) selector->SetActive(false);
  if (!sameField && !FLASH_SPEED && Effects()) MatchEvents::PlaySound(SoundIds::SOUND_BOARD_HIT);
  sameField = true;
  steps = 0;
  if (pinPos >= kFirstFinishField) {
    pinAtFinish = true;
    // Rebuilt after `pinAtFinish` is set, so this pin is in the list too; `SetIsFinalPinPosition`
    // below reads it and needs it current.
    player->ocupiedPositions.clear();
    for (Pin* p : player->pins) {
      if (p->pinAtFinish) player->ocupiedPositions.push_back(p->pinPos);
    }
    std::sort(player->ocupiedPositions.begin(), player->ocupiedPositions.end());
    ShowEffect();
    if (Effects()) MatchEvents::PlaySound(SoundIds::SOUND_PIN_AT_FINISH);
    SetIsFinalPinPosition();
    if (pinFinalPos && player->HOME_PLAYER && PlayersManager::FLASH_SPEED_ON) {
      // The setting is cleared before the event, so handlers that read it already see flash speed
      // off.
      PlayersManager::FLASH_SPEED_ON = false;
      MatchEvents::TriggerFlashSpeedOff();
    }
  }
  // Also called on a finish field, where it strikes nothing but still saves the statistics.
  if (IsPinsToEat()) {
    for (Pin* struck : toEat) struck->GoToHome();
    if (Effects()) MatchEvents::PlaySound(SoundIds::SOUND_PIN_EAT);
    PIN_GONE_HOME = true;
    Wake();
    return;
  }
  // A CPU seat pauses before deciding, a person's seat does not. After a strike neither comes
  // here: the decision follows in `PhysicsStep` once the struck pins are home.
  if (player->isCPu)
    StartPinAction(1);
  else
    Decide();
}

void Pin::ReturnHome() {
  step1 = speed1 * engine::Time::smoothDeltaTime;
  pin->localPosition = engine::MoveTowards(pin->localPosition, homePos, step1);
  // `Reset` sets `pinAtYard`, which the striking pin is counting in `AllPinsAtYard`.
  if (BoardLayout::SameField(pin->localPosition, homePos)) Reset(0);
}

void Pin::Enter() {
  BringToFront();
  step1 = speed1 * engine::Time::smoothDeltaTime;
  engine::Vec2 start = player->waypoints.front();
  pin->localPosition = engine::MoveTowards(pin->localPosition, start, step1);
  if (!BoardLayout::SameField(pin->localPosition, start)) return;
  goStart = false;
  pinAtStart = true;
  pinAtYard = false;
  if (selector) selector->SetActive(false);
  // Set before the strike test, which looks up the landing field through `pinPos`.
  pinPos = 0;
  steps = 0;
  if (Effects()) MatchEvents::PlaySound(SoundIds::SOUND_PIN_AT_START);
  if (IsPinsToEat()) {
    for (Pin* struck : toEat) struck->GoToHome();
    if (Effects()) MatchEvents::PlaySound(SoundIds::SOUND_PIN_EAT);
    PIN_START_GONE_HOME = true;
    Wake();
    return;
  }
  player->ready = true;
  Decide();
}

void Pin::Decide() {
  ActionManager::Action action = player->am.PinNextAction(
      player->finalSide, player->GetPinsAtFinishCount(), player->PLAYER_MOVE_COUNT);
  player->PerformPinAction(action);
}

// Moves the piece above its siblings only when one is level or higher, so the order does not grow
// with every step. A piece at 3 among siblings at 5 and 3 goes to 6; called again, it stays at 6.
void Pin::BringToFront() {
  engine::GameObject* parent = pin->parent();
  if (!parent) return;
  int front = pin->drawOrder;
  bool alreadyFront = true;
  for (const auto& sibling : parent->children()) {
    if (sibling.get() == pin) continue;
    if (sibling->drawOrder >= front) {
      alreadyFront = false;
      front = sibling->drawOrder;
    }
  }
  if (!alreadyFront) pin->drawOrder = front + 1;
}

bool Pin::IsPinsToEat() {
  toEat.clear();
  // Clamped to the path because `GetPosition` throws on an index outside the waypoints.
  engine::Vec2 here = GetPosition(std::min(pinPos, BoardLayout::kPathLength - 1));
  for (Player* other : PlayersManager::allPlayers) {
    if (!other || other == player || !other->gameObject().activeInHierarchy()) continue;
    if (other->PLAYER_FINISHED) continue;
    for (Pin* o : other->pins) {
      if (o->pinAtYard || o->pinAtFinish) continue;
      if (pinPos > kLastTrackField) continue;
      // Each seat has its own path, so the same index can mean different places; positions are
      // compared instead.
      if (!BoardLayout::SameField(here, o->GetPosition(o->pinPos))) continue;
      toEat.push_back(o);
      // Tallies count pins, not landings: two pins struck on one field add 2 to each side's total
      // if they share a seat.
      ++player->tally.strikesMade;
      ++other->tally.strikesSuffered;
      if (other->HOME_PLAYER) LocalStats::EATEN = SaturatingAdd(LocalStats::EATEN, 1);
    }
  }
  bool struck = !toEat.empty();
  if (struck && player->HOME_PLAYER) {
    LocalStats::EAT = SaturatingAdd(LocalStats::EAT, static_cast<int>(toEat.size()));
  }
  LocalStats::SaveLocalStats();
  return struck;
}

int Pin::AllPinsAtYard() const {
  return static_cast<int>(
      std::count_if(toEat.begin(), toEat.end(), [](const Pin* p) { return p->pinAtYard; }));
}

engine::Vec2 Pin::GetPosition(int pos) const {
  return player->waypoints.at(static_cast<std::size_t>(pos));
}

bool Pin::IsHomeField() const {
  if (!pin) return false;
  for (const engine::Vec2& field :
       playersManager ? playersManager->homeFields : std::array<engine::Vec2, 4>{}) {
    if (BoardLayout::SameField(pin->localPosition, field)) return true;
  }
  return false;
}

// A pin is final when every finish field beyond it is taken: on 41 it needs both 42 and 43, on 43
// nothing. Reads `ocupiedPositions`, so that list must be refreshed first.
void Pin::SetIsFinalPinPosition() {
  pinFinalPos = false;
  auto taken = [this](int pos) {
    return std::find(player->ocupiedPositions.begin(), player->ocupiedPositions.end(), pos) !=
           player->ocupiedPositions.end();
  };
  switch (pinPos) {
    case 43:
      pinFinalPos = true;
      break;
    case 42:
      pinFinalPos = taken(43);
      break;
    case 41:
      pinFinalPos = taken(42) && taken(43);
      break;
    case 40:
      pinFinalPos = taken(41) && taken(42) && taken(43);
      break;
    default:
      break;
  }
}

// The argument is ignored. Clearing every travel flag lets the runner drop the pin, and
// `pinAtYard` releases a pin waiting for this one.
void Pin::Reset(int) {
  if (pin) {
    pin->localPosition = homePos;
    pin->localScale = {1.0f, 1.0f};
  }
  if (selector) {
    selector->localScale = {1.0f, 1.0f};
    selector->SetActive(false);
  }
  if (pinSprite) pinSprite->gameObject().SetActive(true);
  pinPos = 0;
  steps = 0;
  move = goHome = pinFinalPos = PIN_GONE_HOME = PIN_START_GONE_HOME = goStart = false;
  pinAtFinish = pinAtStart = pinSelectable = pinHaveObsticale = false;
  pinAtYard = true;
  sameField = true;
  // These two are static, shared by all pins, not this pin's own.
  step = step1 = 0.0f;
  audioPlaying = false;
  if (engine::AudioSource* sfx = Effects()) sfx->Stop();
}

void Pin::StopMotion() {
  move = goHome = goStart = PIN_GONE_HOME = PIN_START_GONE_HOME = false;
  // The step that would have cleared it is cancelled with the others.
  audioPlaying = false;
  StopAllSteps();
}

void Pin::ShowEffect() {
  if (!effect) return;
  effect->SetActive(true);
  StartStep(CloseEffect());
}

void Pin::StartPinAction(int actionType) {
  pinActionStep = StartStep(PinAction(actionType));
}

bool Pin::DecisionPending() const {
  // 0 means no decision step was ever started; afterwards the id is kept and the scheduler tells
  // whether it still waits.
  return pinActionStep != 0 && scene().steps().IsPending(pinActionStep);
}

engine::Step Pin::PinAction(int actionType) {
  co_await engine::WaitSeconds{pauseSmall};
  player->ready = true;
  // Other action types only make the seat ready after the pause, without deciding.
  if (actionType == 1) Decide();
}

engine::Step Pin::WaitForAudioStop() {
  engine::AudioSource* sfx = Effects();
  // The field sound was requested just before this starts, so a source already playing holds the
  // pin until it ends; otherwise the pause is `kFieldPause`.
  if (sfx && sfx->isPlaying())
    co_await engine::WaitWhile{[sfx] { return sfx->isPlaying(); }};
  else
    co_await engine::WaitSeconds{kFieldPause};
  audioPlaying = false;
}

// Has to follow the same test as `WaitForAudioStop`, since `PinMotion` uses it to judge whether it
// can work out a pause ahead.
bool Pin::FieldPauseIsShort() const {
  const engine::AudioSource* sfx = Effects();
  return !sfx || !sfx->isPlaying();
}

namespace {

// Waits until the scaled clock reaches `at`, a deadline worked out before the wait starts.
struct WaitUntilTime {
  double at;
  bool await_ready() const noexcept { return false; }
  void await_suspend(engine::Step::Handle h) {
    engine::SuspendStep(h.promise().task, h, engine::StepWait{engine::WaitKind::Seconds, at, {}});
  }
  void await_resume() const noexcept {}
};

}  // namespace

engine::Step Pin::PauseUntil(double at) {
  co_await WaitUntilTime{at};
  audioPlaying = false;
}

// Repeats the side effects at the top of `MoveAlongPath` and `Enter`; a change there belongs here
// too. A returning pin has none.
void Pin::StepsRanAhead() {
  if (move) {
    BringToFront();
    if (selector) selector->SetActive(false);
    pinAtStart = false;
  } else if (goStart) {
    BringToFront();
  }
}

void Pin::CoastedOverFields(const PinWalk& walk) {
  pinPos = walk.pinPos;
  steps = walk.steps;
  sameField = walk.sameField;
  for (int i = 0; i < walk.sounds; ++i) MatchEvents::PlaySound(SoundIds::SOUND_BOARD_HIT);
  // `resumeAt` is an absolute time taken from the frame that reached the field, so frames already
  // passed count towards the pause instead of starting it anew.
  if (walk.paused) {
    audioPlaying = true;
    StartStep(PauseUntil(walk.resumeAt));
  }
}

// Without a director there is no source, which silences the pin and also removes the pauses on
// fields.
engine::AudioSource* Pin::Effects() const {
  return playersManager ? playersManager->sfxAudio : nullptr;
}

engine::Step Pin::CloseEffect() {
  co_await engine::WaitSeconds{2.0f};
  if (effect) effect->SetActive(false);
}

}  // namespace brisquel
