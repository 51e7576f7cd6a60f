/*
 * Pins down the conventions of the maths types with small numbers that can be worked out by hand:
 * the order of rotations, the direction of view, the ranges of angles and depths. Much of the rest
 * is about input without a proper answer, such as a zero direction, a flattened matrix or a value
 * that is not a number, for which a fixed, finite result is expected.
 */
#include <gtest/gtest.h>

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/shapes.h"

namespace Runtime {
namespace {

// Takes three numbers or one vector after the actual value. A distance that is not a number fails
// too, since it is not less than anything.
#define EXPECT_CLOSE(actual, ...) EXPECT_LT(Vector3::Distance(actual, Vector3(__VA_ARGS__)), 1e-3f)

static_assert(std::is_trivially_copyable_v<Matrix4> && sizeof(Matrix4) == 64 && sizeof(Vector3) == 12);

TEST(MathsTest, EulerAnglesTurnAboutZThenXThenY) {
  EXPECT_CLOSE(Quaternion::Euler(0, 0, 90) * Vector3::Right(), 0, 1, 0);
  EXPECT_CLOSE(Quaternion::Euler(90, 0, 90) * Vector3::Right(), 0, 0, 1);
  // Z turns right into up, X turns up into forward, and Y turns forward into right.
  EXPECT_CLOSE(Quaternion::Euler(90, 90, 90) * Vector3::Right(), 1, 0, 0);

  // Angles are read back between 0 and 360, so -45 becomes 315.
  EXPECT_CLOSE(Quaternion::Euler(30, -45, 200).EulerAngles(), 30, 315, 200);
  EXPECT_CLOSE(Quaternion::Euler(-20, 0, 360).EulerAngles(), 340, 0, 0);
  // Looking straight along the vertical, Y and Z turn about the same line and only their
  // difference counts: 50 - 20 = 30, given as Y.
  EXPECT_CLOSE(Quaternion::Euler(90, 50, 20).EulerAngles(), 90, 30, 0);
}

TEST(MathsTest, RotationsBetweenDirectionsCoverTheDegenerateOnes) {
  for (const Vector3 forward : {Vector3(1, 2, -3), Vector3::Up(), Vector3::Back()}) {
    EXPECT_CLOSE(Quaternion::LookRotation(forward) * Vector3::Forward(), forward.Normalized());
    // For opposite directions any perpendicular axis would do, and one has to be picked.
    EXPECT_CLOSE(Quaternion::FromToRotation(forward, -forward) * forward, -forward);
  }
  EXPECT_NEAR((Quaternion::LookRotation({1, 2, -3}) * Vector3::Right()).y, 0, 1e-6);
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::Identity());
  // 300 degrees is 60 the other way, so halfway along the shorter arc is -30, read as 330.
  EXPECT_CLOSE(Quaternion::Slerp({}, Quaternion::Euler(0, 0, 300), 0.5f).EulerAngles(), 0, 0, 330);
  EXPECT_NEAR(Quaternion::Angle({}, Quaternion::Euler(0, 300, 0)), 60, 1e-3);
}

TEST(MathsTest, InverseUndoesAMatrixAndStaysFiniteWithoutOne) {
  const Matrix4 matrix = Matrix4::Trs({1, 2, 3}, Quaternion::Euler(0, 0, 90), {2, 3, 4});
  // Scaling gives (2, 3, 4), the quarter turn (-3, 2, 4) and the shift (-2, 4, 7).
  EXPECT_CLOSE(matrix.MultiplyPoint({1, 1, 1}), -2, 4, 7);
  EXPECT_CLOSE(matrix.Inverse().MultiplyPoint({-2, 4, 7}), 1, 1, 1);

  const Matrix4 flat = Matrix4::Trs({1, 2, 3}, Quaternion::Euler(0, 0, 90), {2, 3, 0});
  // The scale of 0 has lost the point's Z, which comes back as 0 while the other axes are still
  // undone.
  EXPECT_CLOSE(flat.Inverse().MultiplyPoint({-2, 4, 7}), 1, 1, 0);
  EXPECT_CLOSE(Matrix4::Translate({NAN, 0, 0}).Inverse().MultiplyPoint({1, 1, 1}), 0, 0, 0);
}

TEST(MathsTest, ProjectionsLookAlongPositiveZ) {
  EXPECT_CLOSE(Matrix4::Ortho(-2, 2, -4, 4, 1, 11).MultiplyPoint({2, -4, 11}), 1, -1, 1);
  // At 90 degrees half the height equals the distance, and the aspect of 2 doubles the width: at
  // distance 1 the corner is (2, 1). Depth goes from -1 at the near plane to 1 at the far one.
  EXPECT_CLOSE(Matrix4::Perspective(90, 2, 1, 10).MultiplyPoint({2, 1, 1}), 1, 1, -1);
  EXPECT_CLOSE(Matrix4::Perspective(90, 2, 1, 10).MultiplyPoint({-10, 0, 10}), -0.5f, 0, 1);
}

TEST(MathsTest, SmoothDampArrivesWithoutOvershootingOrSpeeding) {
  float position = 0, velocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float next = Maths::SmoothDamp(position, 10, velocity, 0.2f, 5, 0.02f);
    // At most 5 units a second for 0.02 s is 0.1 a frame, with a little room for rounding. The
    // velocity is carried from call to call.
    EXPECT_TRUE(next >= position && next <= std::min(position + 0.101f, 10.0f)) << frame;
    position = next;
  }
  EXPECT_NEAR(position, 10, 1e-3);
}

TEST(MathsTest, PerlinNoiseIsSmoothBoundedAndRepeatsEvery256Units) {
  float low = 1, high = 0, largestStep = 0;
  float previous = Maths::PerlinNoise(-100, 0.3f);
  for (int i = 1; i <= 20000; ++i) {
    const float x = i * 0.01f - 100;
    const float value = Maths::PerlinNoise(x, 0.3f);
    low = std::min(low, value);
    high = std::max(high, value);
    largestStep = std::max(largestStep, std::abs(value - previous));
    previous = value;
    // Shifted by one period in x and by two in y, so the value must be the same but for rounding.
    EXPECT_NEAR(Maths::PerlinNoise(x + 256, 0.3f - 512), value, 1e-3f) << x;
  }
  EXPECT_GE(low, 0);
  EXPECT_LE(high, 1);
  // It wanders well away from the middle, and no step of a hundredth of a unit jumps.
  EXPECT_LT(low, 0.3f);
  EXPECT_GT(high, 0.7f);
  EXPECT_LT(largestStep, 0.03f);
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {3.0f, -7.0f}, {-255.0f, 40.0f}}) {
    EXPECT_EQ(Maths::PerlinNoise(x, y), 0.5f);
  }
  EXPECT_NE(Maths::PerlinNoise(1.5f, 2.5f), Maths::PerlinNoise(2.5f, 1.5f));
  EXPECT_EQ(Maths::PerlinNoise(NAN, 1), 0.5f);
  // A value that is not a number would differ from itself, so this asks for a proper result far
  // outside the usual range.
  EXPECT_EQ(Maths::PerlinNoise(1e30f, 1), Maths::PerlinNoise(1e30f, 1));
}

TEST(MathsTest, ColoursAreReadFromDigitsAndNames) {
  // In the short form each digit is doubled, and a missing alpha is FF.
  for (const auto& [text, digits] : {std::pair{"#f80", "FF8800FF"},
                                     {"#f808", "FF880088"},
                                     {"#0a0B0c", "0A0B0CFF"},
                                     {"#01020304", "01020304"},
                                     {"Orange", "FFA500FF"}}) {
    EXPECT_EQ(Color::Parse(text).value().ToHexRgba(), digits);
  }
  // "#-12345" has the right length, but a sign is not a digit.
  for (const char* text : {"", "#", "#12345", "#12345g", "#-12345", "ff8800", "dusk"}) EXPECT_FALSE(Color::Parse(text));
  // Channels are held between 0 and 1, one that is not a number becomes 0, and 0.5 * 255 = 127.5
  // is rounded up.
  EXPECT_EQ(Color32(Color(NAN, -1, 7, 0.5f)), Color32(0, 0, 255, 128));
}

TEST(MathsTest, RaysEnterBoxes) {
  const Bounds box({0, 0, 5}, {2, 2, 2});
  // The box reaches from 4 to 6 in z. The ray runs along its face at x = 1, which counts as a hit,
  // and the result is a distance, whatever the length of the direction.
  EXPECT_EQ(box.IntersectRay({{1, 0, 0}, {0, 0, 9}}), 4);
  // A start inside the box is a hit at 0 even without a direction; from outside, no direction
  // means no hit.
  EXPECT_EQ(box.IntersectRay({{0, 0, 5}, {}}), 0);
  EXPECT_FALSE(box.IntersectRay({{}, {}}));
  EXPECT_FALSE(box.IntersectRay({{}, Vector3::Back()}));
  // This ray has reached x = 4 by the time it gets to z = 4, well past the side at 1.
  EXPECT_FALSE(box.IntersectRay({{}, {1, 0, 1}}));
}

}  // namespace
}  // namespace Runtime
