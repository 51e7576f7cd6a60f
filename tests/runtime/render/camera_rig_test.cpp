/*
 * Runs a small camera rig frame by frame and checks where the real camera ends up. The fixture
 * spawns the rig from JSON and keeps handles to its parts; the tests then change shots, targets or
 * impulses, step the app, and read the lens. The brain applies the leading shot to the lens during
 * a step, so a change shows in Seen() only after the app has been stepped. The envelope has a test
 * of its own, without an app.
 */
#include <gtest/gtest.h>

#include "runtime/render/camera.h"
#include "runtime/render/rig/camera_brain.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using Testing::TestApp;

constexpr float kNear = 1e-3f;

// A real camera with a brain, and two shots: "Wide" far back, "Close" nearer, both looking along z.
constexpr char kRig[] = R"({ "name": "rig", "children": [
  { "name": "Lens", "components": [
    { "type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 3 },
    { "type": "CameraBrain", "m_DefaultBlend": { "Seconds": 1, "Ease": "Linear" } }] },
  { "name": "Wide", "transform": { "m_LocalPosition": [0, 0, -20] }, "components": [
    { "type": "VirtualCamera", "m_Priority": 10, "m_Lens": { "OrthographicSize": 8, "FieldOfView": 40 } },
    { "type": "ImpulseListener", "m_Gain": 2 }] },
  { "name": "Close", "transform": { "m_LocalPosition": [4, 2, -10] }, "components": [
    { "type": "VirtualCamera", "m_Enabled": false, "m_Priority": 10, "m_Lens": { "OrthographicSize": 4, "FieldOfView": 30 } }] },
  { "name": "Shaker", "components": [
    { "type": "ImpulseSource", "m_Definition": { "Amplitude": 0.5, "FrequencyGain": 2,
      "Envelope": { "Attack": 0.1, "Sustain": 0.2, "Decay": 0.3 } } }] } ] })";

class CameraRigTest : public testing::Test {
 protected:
  CameraRigTest() {
    rig = app.Spawn(kRig)->GetTransform();
    lens = rig->Find("Lens")->GetGameObject()->GetComponent<Camera>();
    brain = rig->Find("Lens")->GetGameObject()->GetComponent<CameraBrain>();
    wide = rig->Find("Wide")->GetGameObject()->GetComponent<VirtualCamera>();
    close = rig->Find("Close")->GetGameObject()->GetComponent<VirtualCamera>();
    shaker = rig->Find("Shaker")->GetGameObject()->GetComponent<ImpulseSource>();
  }

  // Reads the real camera, not a shot: the shots stay where the JSON put them, and the brain moves
  // the lens to them.
  Vector3 Seen() const { return lens->GetTransform()->Position(); }

  TestApp app;
  Handle<Transform> rig;
  Handle<Camera> lens;
  Handle<CameraBrain> brain;
  Handle<VirtualCamera> wide, close;
  Handle<ImpulseSource> shaker;
};

TEST_F(CameraRigTest, TheBrainGivesItsCameraTheLeadingShotWhichKeepsItsProjection) {
  app.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
  EXPECT_EQ(Seen(), Vector3(0, 0, -20));
  // The projection kind stays the camera's own, while the shot supplies the numbers: the size goes
  // from the 3 in the JSON to Wide's 8.
  EXPECT_TRUE(lens->IsOrthographic());
  EXPECT_EQ(lens->OrthographicSize(), 8);
  EXPECT_EQ(lens->FieldOfView(), 40);

  // On a tie the one enabled last leads; a higher priority leads whenever it was enabled.
  close->SetEnabled(true);
  app.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), close);
  // Both shots have priority 10, so switching this one off and on again is enough to make it the
  // latest and take back the lead.
  wide->SetEnabled(false);
  wide->SetEnabled(true);
  app.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
  close->SetPriority(11);
  app.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), close);

  // With no shot at all the camera stays where it was put.
  close->SetEnabled(false);
  wide->SetEnabled(false);
  brain->DefaultBlend().seconds = 0;
  // The default blend was one second long and few frames have passed, so this may be a point
  // between the shots. What counts is that three more steps do not move it.
  const Vector3 before = Seen();
  app.Step(3);
  EXPECT_FALSE(brain->ActiveVirtualCamera());
  EXPECT_EQ(Seen(), before);
}

TEST_F(CameraRigTest, ANewLeaderIsBlendedToOverTheDefaultBlendAndNoSecondsCut) {
  app.Step();
  close->SetEnabled(true);
  app.StepSeconds(0.5);
  EXPECT_TRUE(brain->IsBlending());
  // Linear, from the wide shot to the close one.
  EXPECT_NEAR(Seen().x, 2, 0.1f);
  // Halfway, z is -20 + 0.5 * 10 = -15 and the size is 8 - 0.5 * 4 = 6. The shot covers ten units
  // of z a second, so a tolerance of 0.3 allows for 0.03 seconds of rounding to whole frames.
  EXPECT_NEAR(Seen().z, -15, 0.3f);
  EXPECT_NEAR(lens->OrthographicSize(), 6, 0.1f);
  // This makes 1.1 seconds, past the end of the blend, so the values below must match the shot
  // exactly.
  app.StepSeconds(0.6);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Seen(), Vector3(4, 2, -10));
  EXPECT_EQ(lens->OrthographicSize(), 4);

  brain->DefaultBlend().seconds = 0;
  close->SetEnabled(false);
  app.Step();
  EXPECT_EQ(Seen(), Vector3(0, 0, -20));
}

TEST_F(CameraRigTest, AShotWithATargetTurnsToFaceItEveryFrame) {
  const auto target = GameObject::Make("target");
  target->GetTransform()->SetPosition({10, 0, -20});
  wide->LookAt(target->GetTransform());
  app.Step();
  EXPECT_LT(Vector3::Distance(lens->GetTransform()->Forward(), Vector3::Right()), kNear);
  // From ten units to the right, the target moves to ten units straight above the shot. The step
  // after it must turn the shot again without another call to LookAt.
  target->GetTransform()->SetPosition({0, 10, -20});
  app.Step();
  EXPECT_LT(Vector3::Distance(lens->GetTransform()->Forward(), Vector3::Up()), kNear);
}

TEST_F(CameraRigTest, AnImpulseShakesTheListeningShotAlongItsVelocityAndEndsAtRest) {
  app.Step();
  shaker->GenerateImpulse({1, 0, 0});
  EXPECT_EQ(ImpulseSource::LiveCount(), 1);
  float largest = 0;
  // The envelope lasts 0.6 seconds.
  for (int frame = 0; frame < 30; ++frame) {
    app.Step();
    const Vector3 offset = Seen() - Vector3(0, 0, -20);
    EXPECT_EQ(offset.y, 0);
    EXPECT_EQ(offset.z, 0);
    // Amplitude 0.5 and the listener's gain 2 allow at most one unit.
    EXPECT_LE(std::abs(offset.x), 1 + kNear);
    largest = std::max(largest, std::abs(offset.x));
  }
  // Without this lower bound the loop would also pass if the shot never shook.
  EXPECT_GT(largest, 0.2f);
  app.StepSeconds(0.2);
  EXPECT_EQ(Seen(), Vector3(0, 0, -20));
  // An impulse that has run out must leave the live ones, or the count would grow with each shake.
  EXPECT_EQ(ImpulseSource::LiveCount(), 0);

  // A shot without a listener does not feel it.
  close->SetEnabled(true);
  brain->DefaultBlend().seconds = 0;
  shaker->GenerateImpulse({0, 1, 0});
  // 0.2 seconds falls in the hold, between 0.1 and 0.3, where the envelope is at full strength.
  app.StepSeconds(0.2);
  EXPECT_EQ(Seen(), Vector3(4, 2, -10));
}

TEST(ImpulseEnvelopeTest, RisesHoldsAndFallsAway) {
  const ImpulseEnvelope envelope{0.1f, 0.2f, 0.3f};
  EXPECT_NEAR(envelope.Duration(), 0.6f, 1e-6f);
  // The list takes its element type from its first entry, which is why that one spells out
  // std::pair. Decay starts at 0.1 + 0.2 = 0.3, so at 0.45 the strength is (0.6 - 0.45) / 0.3 =
  // 0.5. Times before the start and after the end give zero.
  for (const auto& [seconds, strength] : {std::pair{-1.0f, 0.0f},
                                          {0.0f, 0.0f},
                                          {0.05f, 0.5f},
                                          {0.1f, 1.0f},
                                          {0.25f, 1.0f},
                                          {0.45f, 0.5f},
                                          {0.6f, 0.0f},
                                          {5.0f, 0.0f}}) {
    EXPECT_NEAR(envelope.At(seconds), strength, 1e-5f) << seconds;
  }
  // Without an attack it starts at full strength.
  EXPECT_EQ((ImpulseEnvelope{0, 0.2f, 0}).At(0), 1);
}

}  // namespace
}  // namespace Runtime
