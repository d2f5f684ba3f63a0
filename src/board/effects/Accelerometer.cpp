#include "board/effects/Accelerometer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"

namespace brisquel {

namespace {

// An interface object is placed by its rectangle, anything else by its transform.
engine::Vec2 PlaceOf(const engine::GameObject& eye) {
  if (auto* rt = eye.GetComponent<engine::RectTransform>()) return rt->anchoredPosition;
  return eye.localPosition;
}

void Place(engine::GameObject& eye, engine::Vec2 at) {
  if (auto* rt = eye.GetComponent<engine::RectTransform>()) {
    rt->anchoredPosition = at;
  } else {
    eye.localPosition = at;
  }
}

void Look(engine::GameObject& eye, engine::Vec2 rest, const Quat& rotation, float reach) {
  Vec3 forward = rotation.Rotate({0.0f, 0.0f, 1.0f});
  Place(eye, {rest.x + forward.x * reach, rest.y + forward.y * reach});
}

Vec3 CurrentAcceleration() {
  return {engine::Input::acceleration.x, engine::Input::acceleration.y, 0.0f};
}

// Below this change per frame, in degrees, the eyes are at rest.
constexpr float kRest = 1e-3f;

}  // namespace

void Accelerometer::Awake() {
  leftRest = PlaceOf(gameObject());
  if (rightEye) rightRest = PlaceOf(*rightEye);
  rightRotation = Quat::FromEuler(eulerAngles);
}

void Accelerometer::Update() {
  Vec3 a = CurrentAcceleration();
  Quat target = Quat::FromEuler({a.y * 20.0f + 25.0f, a.x * 90.0f + 180.0f, 0.0f});
  Quat turned = Quat::Slerp(Quat::FromEuler(eulerAngles), target, kFollow);
  rightRotation = turned;

  Vec3 e = turned.ToEuler();
  e.y = std::clamp(e.y, 160.0f, 200.0f);
  // A signed angle: an eye turned up past level stays there instead of reading as 345° and
  // jumping down to the limit.
  e.x = std::min(e.x, 30.0f);

  settled = a == lastAcceleration && std::abs(e.x - eulerAngles.x) < kRest &&
            std::abs(e.y - eulerAngles.y) < kRest && std::abs(e.z - eulerAngles.z) < kRest;
  eulerAngles = e;
  lastAcceleration = a;

  Look(gameObject(), leftRest, Quat::FromEuler(eulerAngles), reach);
  if (rightEye) Look(*rightEye, rightRest, rightRotation, reach);
}

bool Accelerometer::NeedsFrames() const {
  return !settled || CurrentAcceleration() != lastAcceleration;
}

}  // namespace brisquel
