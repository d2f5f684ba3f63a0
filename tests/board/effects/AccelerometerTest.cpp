/*
 * Checks how a pair of eyes follows the device's tilt. The fixture builds a face with two eyes,
 * puts Accelerometer on the left one and gives it the right one to move along. Each test sets the
 * shared engine::Input::acceleration, advances the headless clock and reads the angles or the
 * pupils' positions. Open() has to come before any advance, because it ends the load and runs the
 * first frame.
 */
#include "board/effects/Accelerometer.h"

#include <cmath>

#include "board/effects/EffectsFixture.h"
#include "engine/Input.h"

namespace brisquel::effectstest {
namespace {

struct AccelerometerTest : EffectsTest {
  AccelerometerTest() {
    engine::GameObject& face = Object("face");
    engine::GameObject& left = Object("leftEye", &face);
    left.localPosition = kLeftRest;
    right = &Object("rightEye", &face);
    right->localPosition = kRightRest;
    eyes = &left.AddComponent<Accelerometer>();
    eyes->rightEye = right;
  }
  static constexpr engine::Vec2 kLeftRest{-20.0f, 0.0f};
  static constexpr engine::Vec2 kRightRest{20.0f, 0.0f};
  Accelerometer* eyes = nullptr;
  engine::GameObject* right = nullptr;
};

TEST_F(AccelerometerTest, EyesTurnOnePercentOfTheWayEachFrameAndThenRest) {
  eyes->eulerAngles = {25.0f, 180.0f, 0.0f};
  // The first frame covers 1% of the 20 degrees between 25 and 5, which is 0.2, hence the 24.8
  // expected below.
  engine::Input::acceleration = {0.0f, -1.0f};  // upright: the target is (5, 180, 0)
  Open();
  // Open ran one frame.
  EXPECT_NEAR(eyes->eulerAngles.x, 24.8f, 1e-3f);
  EXPECT_NEAR(eyes->eulerAngles.y, 180.0f, 1e-3f);
  EXPECT_NEAR(eyes->RightEyeAngles().x, 24.8f, 1e-3f);

  host.Advance(30.0);
  EXPECT_NEAR(eyes->eulerAngles.x, 5.0f, 0.05f);
  EXPECT_NEAR(eyes->eulerAngles.y, 180.0f, 0.05f);
  EXPECT_NEAR(eyes->eulerAngles.z, 0.0f, 0.05f);
  EXPECT_FALSE(eyes->NeedsFrames()) << "eyes at rest let the clock jump";
  // The new tilt is set without running a frame, so NeedsFrames() has to compare against the
  // current input and not a target remembered from the last frame.
  engine::Input::acceleration = {0.3f, -0.9f};
  EXPECT_TRUE(eyes->NeedsFrames());
}

struct TiltCase {
  engine::Vec2 acceleration;
  Vec3 rest;
};

TEST_F(AccelerometerTest, TiltIsKeptWithinTheEyesReach) {
  Open();
  const TiltCase cases[] = {
      {{0.1f, -1.0f}, {5.0f, 189.0f, 0.0f}},
      {{1.0f, -1.0f}, {5.0f, 200.0f, 0.0f}},    // far right: stops at 200
      {{-1.0f, -1.0f}, {5.0f, 160.0f, 0.0f}},   // far left: stops at 160
      {{0.0f, 1.0f}, {30.0f, 180.0f, 0.0f}},    // upside down: at most 30
      {{0.0f, -2.0f}, {-15.0f, 180.0f, 0.0f}},  // a jolt: past level, not to the limit
  };
  // The cases share one pair of eyes, so each starts from the angles the previous one ended at.
  // The 40 seconds let the slow approach settle to within 0.1 degrees.
  for (const TiltCase& c : cases) {
    engine::Input::acceleration = c.acceleration;
    host.Advance(40.0);
    SCOPED_TRACE(testing::Message() << c.acceleration.x << ", " << c.acceleration.y);
    EXPECT_NEAR(eyes->eulerAngles.x, c.rest.x, 0.1f);
    EXPECT_NEAR(eyes->eulerAngles.y, c.rest.y, 0.1f);
    EXPECT_NEAR(eyes->eulerAngles.z, c.rest.z, 0.1f);
  }
}

TEST_F(AccelerometerTest, BothPupilsMoveTheWayTheEyesLook) {
  Open();
  engine::Input::acceleration = {0.1f, -1.0f};
  host.Advance(40.0);
  constexpr float kDeg = 3.14159265f / 180.0f;
  // Looking (5, 189, 0): a little to the side and a little down.
  engine::Vec2 expected{eyes->reach * std::sin(189.0f * kDeg) * std::cos(5.0f * kDeg),
                        -eyes->reach * std::sin(5.0f * kDeg)};
  // Positions are local to the face, so subtracting the rest position leaves the pupil's own
  // shift. With yaw 189 and pitch 5 that is about -0.156 of reach sideways and -0.087 of reach
  // vertically, the same for both eyes.
  engine::Vec2 left = eyes->gameObject().localPosition - kLeftRest;
  engine::Vec2 rightShift = right->localPosition - kRightRest;
  EXPECT_NEAR(left.x, expected.x, 0.02f);
  EXPECT_NEAR(left.y, expected.y, 0.02f);
  EXPECT_NEAR(rightShift.x, left.x, 0.02f);
  EXPECT_NEAR(rightShift.y, left.y, 0.02f);
}

}  // namespace
}  // namespace brisquel::effectstest
