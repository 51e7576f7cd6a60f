/*
 * Builds a small battle rig from a JSON template, drives it through its public calls and Lua, and
 * checks what the lens, the shots and the camera stack look like afterwards. Calls such as
 * SetInitPos choose a shot, the brain poses the lens from that shot while frames are stepped, and
 * the tests read the result from the lens. A test that looks at the lens therefore has to step the
 * app after changing a shot, while values on the shot itself can often be read at once. The
 * fixture holds a home camera and a UI camera, because the rig has to take the screen from the one
 * and carry the other.
 */
#include "client/world/battle/battle_camera.h"

#include <gtest/gtest.h>

#include <set>

#include "client/foundation/random_util.h"
#include "client/services/cameras/camera_manager.h"
#include "client/world/battle/camera_movement.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/rig/camera_brain.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Testing::TestApp;

// The rig of the battle scene, small: the real camera is also the rig's main camera, as in the sample.
constexpr char kRig[] = R"({ "name": "rig", "components": [
    { "type": "BattleCamera", "m_PrepareCamera": { "ref": "Prepare" }, "m_DefaultCamera": { "ref": "Default" },
      "m_ShowCamera": { "ref": "Show" }, "m_MainCamera": { "ref": "Lens" }, "m_Brain": { "ref": "Lens" },
      "m_HighlightBg": { "ref": "Highlight" } },
    { "type": "ImpulseSource" }],
  "children": [
    { "name": "Lens", "components": [{ "type": "Camera", "m_Orthographic": true }, { "type": "WorldCamera" },
      { "type": "CameraBrain", "m_DefaultBlend": { "Seconds": 0 } }] },
    { "name": "Prepare", "components": [{ "type": "VirtualCamera", "m_Enabled": false }] },
    { "name": "Default", "transform": { "m_LocalPosition": [0, 12, -24] },
      "components": [{ "type": "VirtualCamera", "m_Lens": { "FieldOfView": 40 } }, { "type": "ImpulseListener" }] },
    { "name": "Show", "transform": { "m_LocalPosition": [0, 2, -6] },
      "components": [{ "type": "VirtualCamera", "m_Enabled": false }] },
    { "name": "Highlight", "active": false, "components": [{ "type": "SpriteRenderer", "m_Color": "#10203000" }] }] })";

// The rig is not spawned by the constructor, since one test has to set the screen size first. A
// test calls MakeRig or ToFight before it uses any of the helpers below, which all go through the
// rig handle.
class BattleCameraTest : public testing::Test {
 protected:
  BattleCameraTest() {
    home = app.Spawn(R"({ "name": "Home", "components": [{ "type": "Camera" },
                          { "type": "CameraBase", "m_CameraType": "Main" }] })")
               ->GetComponent<Engine::CameraBase>();
    ui = app.Spawn(R"({ "name": "UI", "components": [{ "type": "Camera" }, { "type": "UICamera" }] })")
             ->GetComponent<Engine::CameraBase>();
  }

  // Replaces the rig and shot handles, so it can be called again once the former rig is destroyed.
  // The lens object is still off afterwards; SetAsMainCamera turns it on.
  Handle<BattleCamera> MakeRig() {
    rig = app.Spawn(kRig)->GetComponent<BattleCamera>();
    const auto shot = [&](const char* name) { return Child(name)->GetComponent<VirtualCamera>(); };
    prepare = shot("Prepare");
    fight = shot("Default");
    show = shot("Show");
    return rig;
  }
  // Also finds children that are switched off, which the tests rely on to ask about the lens and
  // the backdrop while they are hidden.
  Handle<GameObject> Child(std::string_view name) const { return rig->GetTransform()->Find(name)->GetGameObject(); }
  Handle<Camera> Lens() const { return rig->GetCamera(); }
  // The position of the real camera, not of a shot. It lags behind a shot that has just been moved
  // until a frame has run.
  Vector3 Seen() const { return Lens()->GetTransform()->Position(); }
  Handle<SpriteRenderer> Backdrop() const { return Child("Highlight")->GetComponent<SpriteRenderer>(); }
  // The rig on screen with the fight shot.
  void ToFight() {
    MakeRig();
    rig->SetAsMainCamera();
    rig->SetInitPos();
    // The brain needs frames to find the fight shot and pose the lens from it. Without them the
    // shake test would take its rest position from an unposed lens.
    app.Step(2);
  }

  // Declared first, so the app exists before the constructor spawns cameras into it and outlives
  // the handles.
  TestApp app;
  Handle<Engine::CameraBase> home, ui;
  Handle<BattleCamera> rig;
  Handle<VirtualCamera> prepare, fight, show;
};

// The fight size is 8 and the prepare size 9 at 1334 / 750 = 1.779, and both grow with the height
// to width ratio. For 1080 x 2400 the ratio 2.222 is cut to 2.2, so 8 * 2.2 / 1.779 = 9.895; uncut
// it would be 9.995. For 1536 x 2048 the ratio is 1.333, which gives 8 * 1.333 / 1.779 = 5.997,
// and the scales make up for it with 1.779 / 1.333 = 1.334. On the taller screen the scales stay
// at 1.
TEST_F(BattleCameraTest, TheShotsAreSizedToTheScreensRatioUpTo22) {
  struct Case {
    int width, height;
    float fight, prepare, scaleX, scaleY;
  };
  for (const Case& screen : {Case{750, 1334, 8, 9, 1, 1}, Case{1080, 2400, 9.895f, 11.132f, 1, 1},
                             Case{1536, 2048, 5.997f, 6.747f, 1.334f, 1.334f}}) {
    // Set before the rig is made, because the sizes are read below without a frame in between.
    Screen::SetDisplaySize(screen.width, screen.height);
    MakeRig();
    EXPECT_NEAR(Lens()->OrthographicSize(), screen.fight, 1e-3f) << screen.width;
    EXPECT_NEAR(fight->Lens().orthographicSize, screen.fight, 1e-3f) << screen.width;
    EXPECT_NEAR(prepare->Lens().orthographicSize, screen.prepare, 1e-3f) << screen.width;
    EXPECT_NEAR(rig->ScreenAdaptScaleX(), screen.scaleX, 1e-3f) << screen.width;
    EXPECT_NEAR(rig->ScreenAdaptScaleY(), screen.scaleY, 1e-3f) << screen.width;
    Destroy(rig->GetGameObject());
    // The frame lets the destroyed rig go before the next screen's rig is spawned.
    app.Step();
  }
}

TEST_F(BattleCameraTest, TheRigTakesTheScreenFromTheHomeCameraAndGivesItBack) {
  MakeRig();
  EXPECT_EQ(BattleCamera::Instance(), rig);
  // Making a rig registers it as the instance but does not yet take the screen.
  EXPECT_FALSE(Child("Lens")->IsActiveSelf());

  rig->SetAsMainCamera();
  EXPECT_FALSE(home->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(Child("Lens")->IsActiveSelf());
  // The UI camera is stacked on whichever camera has the screen, so it moves to the lens here and
  // returns to the home camera after Disable.
  EXPECT_EQ(Lens()->Stack(), std::vector{ui->GetCamera()});
  // The texts of the battle find their units through the rig.
  EXPECT_EQ(Engine::CameraManager::Instance()->GetMainCamera(), Lens());

  BattleCamera::Disable();
  EXPECT_FALSE(Child("Lens")->IsActiveSelf());
  EXPECT_FALSE(Lens()->IsEnabled());
  EXPECT_TRUE(Lens()->Stack().empty());
  EXPECT_TRUE(home->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(home->GetCamera()->Stack(), std::vector{ui->GetCamera()});

  // Gone, the rig is no longer live, and the restart's call says nothing.
  Destroy(rig->GetGameObject());
  app.Step();
  BattleCamera::Disable();
  // Checked before Instance is read, because reading Instance without a rig logs this very
  // warning. In the other order the check would fail.
  EXPECT_FALSE(app.Logged("BattleCamera is null"));
  EXPECT_FALSE(BattleCamera::Instance());
  EXPECT_TRUE(app.Logged("BattleCamera is null"));
}

TEST_F(BattleCameraTest, ShotsSwitchAndTheProjectionFollowsThePrepareAndTheCloseUp) {
  MakeRig();
  rig->SetAsMainCamera();
  rig->SetPreparePos();
  app.Step(2);
  EXPECT_TRUE(Lens()->IsOrthographic());
  EXPECT_EQ(rig->GetCamera(), Lens());
  EXPECT_TRUE(prepare->IsEnabled() && !fight->IsEnabled() && !show->IsEnabled());

  // Set by hand to show that going to the fight shot does not bring the orthographic projection of
  // the prepare shot back.
  Lens()->SetOrthographic(false);
  rig->SetInitPos();
  // The template's default blend takes 0 seconds, so the brain cuts and one frame puts the lens on
  // the shot.
  app.Step();
  EXPECT_FALSE(Lens()->IsOrthographic());
  EXPECT_EQ(Seen(), Vector3(0, 12, -24));
  const auto [x, y, z] = rig->GetPosition();
  EXPECT_EQ(Vector3(x, y, z), Vector3(0, 12, -24));

  // The close-up follows its unit at the offset it was made with, and looks at it.
  const auto unit = GameObject::Make("unit");
  unit->GetTransform()->SetPosition({5, 0, 0});
  // The offset is the template position of the Show child, (0, 2, -6). With the unit at (5, 0, 0)
  // the lens goes to (5, 2, -6), and with the unit at (-3, 1, 0) to (-3, 3, -6). Looking back at
  // the unit means facing along (0, -2, 6).
  rig->SetShowPos(unit->GetTransform());
  app.Step();
  EXPECT_FALSE(Lens()->IsOrthographic());
  EXPECT_EQ(Seen(), Vector3(5, 2, -6));
  unit->GetTransform()->SetPosition({-3, 1, 0});
  app.Step();
  EXPECT_EQ(Seen(), Vector3(-3, 3, -6));
  EXPECT_LT(Vector3::Distance(Lens()->GetTransform()->Forward(), Vector3(0, -2, 6).Normalized()), 1e-3f);

  // Paused, it stands; resumed, it catches up.
  rig->Pause();
  unit->GetTransform()->SetPosition({0, 0, 0});
  app.Step(3);
  EXPECT_EQ(Seen(), Vector3(-3, 3, -6));
  rig->Resume();
  app.Step();
  EXPECT_EQ(Seen(), Vector3(0, 2, -6));

  // A second later the close-up gives up the post-processing that it may have had.
  Lens()->SetRendersPostProcessing(true);
  app.StepSeconds(1.1);
  EXPECT_FALSE(Lens()->RendersPostProcessing());

  rig->StopAll();
  EXPECT_FALSE(prepare->IsEnabled() || fight->IsEnabled() || show->IsEnabled());
}

TEST_F(BattleCameraTest, ASwitchEasesInByAShareOfWhatIsLeftAndSnapsOntoItsTarget) {
  ToFight();
  // No duration: at once.
  rig->Switch({1, 2, 3}, {10, 20, 0}, 50, 0);
  // Read without a step: a switch of no duration writes the shot inside the call and leaves no
  // move running.
  EXPECT_EQ(fight->GetTransform()->Position(), Vector3(1, 2, 3));
  EXPECT_EQ(fight->Lens().fieldOfView, 50);
  EXPECT_FALSE(rig->IsMoving());

  // The shortest duration is a thousandth of a second: one frame covers the whole way.
  rig->Switch(4, 5, 6, 0, 0, 0, 60, 0.0001f);
  EXPECT_TRUE(rig->IsMoving());
  app.Step();
  EXPECT_EQ(fight->GetTransform()->Position(), Vector3(4, 5, 6));
  EXPECT_FALSE(rig->IsMoving());

  // Over half a second each frame of a sixtieth covers a thirtieth of what is left, and the move outlasts its duration.
  rig->Switch({34, 5, 6}, {0, 0, 0}, 60, 0.5f);
  // From x = 4 to 34 there are 30 units to go. The share is (1/60) / 0.5 = 1/30, so the first
  // frame adds 1 and x becomes 5.
  app.Step();
  EXPECT_NEAR(fight->GetTransform()->Position().x, 5, 1e-3f);
  app.StepSeconds(0.5);
  // Some thirty more frames leave about 29 * (29/30)^30, or 10.5 units, so the move is far from
  // over although its duration has passed.
  EXPECT_TRUE(rig->IsMoving());
  // A second switch retargets the move under way.
  rig->Switch({0, 5, 6}, {0, 0, 0}, 60, 0.5f);
  const float before = fight->GetTransform()->Position().x;
  app.Step();
  EXPECT_LT(fight->GetTransform()->Position().x, before);
  app.StepSeconds(3);
  // Three seconds shrink the remaining 23 or so units to about 0.05, which is still too far to
  // snap.
  EXPECT_TRUE(rig->IsMoving());
  app.StepUntil([&] { return !rig->IsMoving(); });
  // The exact comparison holds because of the snap; shares of what is left would by themselves
  // only come closer.
  EXPECT_EQ(fight->GetTransform()->Position(), Vector3(0, 5, 6));
  EXPECT_EQ(Seen(), Vector3(0, 5, 6));

  // Pause halts a move until Resume.
  rig->Switch({10, 5, 6}, {0, 0, 0}, 60, 0.2f);
  // At 0.2 seconds one frame covers a twelfth of the way, about 0.83 of 10 units. Enough is left
  // for Resume to show further movement.
  app.Step();
  rig->Pause();
  const Vector3 halted = fight->GetTransform()->Position();
  app.Step(10);
  EXPECT_EQ(fight->GetTransform()->Position(), halted);
  rig->Resume();
  app.Step();
  EXPECT_GT(fight->GetTransform()->Position().x, halted.x);
}

TEST_F(BattleCameraTest, ASwitchWithoutAnyShotWarnsAndStartsNothing) {
  MakeRig();
  // Turns off all three shots, so Switch has nothing to move.
  rig->StopAll();
  rig->Switch({1, 1, 1}, {}, 30, 1);
  EXPECT_TRUE(app.Logged("BattleCamera.Switch: No available virtual camera found"));
  EXPECT_FALSE(rig->IsMoving());
  // Before the brain has found a shot, the fight shot serves when it is on.
  rig->SetInitPos();
  // No frame has run since the shot was turned on, so Switch cannot get it from the brain.
  rig->Switch({1, 1, 1}, {}, 30, 0);
  EXPECT_EQ(fight->GetTransform()->Position(), Vector3(1, 1, 1));
}

TEST_F(BattleCameraTest, AShakeGoesAlongOneOfEightWaysNeverNoneAndEndsAtRest) {
  ToFight();
  // A fixed seed makes the forty directions the same on every run.
  Engine::RandomUtil::SetSeed(7);
  const Vector3 rest = Seen();
  std::set<std::pair<int, int>> ways;
  for (int shake = 0; shake < 40; ++shake) {
    rig->ShakeCamera(10, 1, 0.1f, 0, 0);
    // Three frames are about half of the 0.1 second shake, so the lens is read while it is
    // displaced. The 0.1 seconds stepped at the end of the loop carry it past the end.
    app.Step(3);
    const Vector3 offset = Seen() - rest;
    ASSERT_GT(offset.Magnitude(), 0) << shake;
    EXPECT_EQ(offset.z, 0);
    // Along an axis or a diagonal, whatever sign the tremble has at the moment.
    const float ax = std::abs(offset.x), ay = std::abs(offset.y);
    EXPECT_TRUE(ax == 0 || ay == 0 || std::abs(ax - ay) < 1e-4f) << offset.x << " " << offset.y;
    // Records which axes moved, without their signs. The eight ways fold into three pairs: x
    // alone, y alone and both. The fourth pair, no movement, is ruled out by the assertion above.
    ways.insert({ax > 0, ay > 0});
    app.StepSeconds(0.1);
    EXPECT_EQ(Seen(), rest);
  }
  EXPECT_EQ(ways.size(), 3);
  EXPECT_EQ(fight->GetComponent<ImpulseListener>()->Gain(), 1);

  // Not while the fight shot is off.
  rig->SetPreparePos();
  rig->ShakeCamera(10, 1, 0.5f, 0, 0);
  // Counted without a step, so an impulse that had started would still be live. Those of the loop
  // have already run out.
  EXPECT_EQ(ImpulseSource::LiveCount(), 0);
}

TEST_F(BattleCameraTest, TheBackdropFadesInAndOutFromWhereItStands) {
  MakeRig();
  const auto backdrop = Backdrop();
  rig->Highlight(false, 0.5f, 0);
  EXPECT_FALSE(backdrop->GetGameObject()->IsActiveSelf());

  rig->Highlight(true, 0.5f, 0.3f);
  EXPECT_TRUE(backdrop->GetGameObject()->IsActiveSelf());
  app.StepSeconds(0.15);
  // Half way through the fade from 0 to 0.5. The bounds are wide so that the test does not depend
  // on the exact easing.
  const float midway = backdrop->GetColor().a;
  EXPECT_GT(midway, 0.1f);
  EXPECT_LT(midway, 0.5f);
  // The alpha of 0.5 is not the target when hiding: the fade ends at 0. It also starts from the
  // midway value instead of jumping to 0.5 first, and the object stays on until the fade is done.
  rig->Highlight(false, 0.5f, 0.3f);
  app.Step();
  EXPECT_LT(backdrop->GetColor().a, midway);
  EXPECT_TRUE(backdrop->GetGameObject()->IsActiveSelf());
  app.StepSeconds(0.35);
  EXPECT_EQ(backdrop->GetColor().a, 0);
  EXPECT_FALSE(backdrop->GetGameObject()->IsActiveSelf());
  // Red is still the 0x10 of the template's colour, since the fade changes alpha alone.
  EXPECT_NEAR(backdrop->GetColor().r, 0x10 / 255.0f, 1e-3f);

  // A duration of 0 applies the alpha within the call, so no frame is needed before the check.
  rig->Highlight(true, 0.8f, 0);
  EXPECT_EQ(backdrop->GetColor().a, 0.8f);
  rig->Highlight(false, 0, 0);
  EXPECT_FALSE(backdrop->GetGameObject()->IsActiveSelf());
}

TEST_F(BattleCameraTest, CamerasReportTheirVisibleSizeAndLetGoOfPostProcessing) {
  MakeRig();
  Lens()->SetAspect(0.5f);
  Lens()->SetOrthographicSize(4);
  // Orthographic: the height is twice the size, 2 * 4 = 8, and the width is 8 * 0.5 = 4. The
  // distance of 10 plays no part.
  EXPECT_EQ(rig->GetVisibleSize(10), std::make_tuple(4.0f, 8.0f));
  Lens()->SetOrthographic(false);
  Lens()->SetFieldOfView(90);
  // Perspective: the height is 2 * 10 * tan(45 degrees) = 20 and the width is 20 * 0.5 = 10.
  const auto [width, height] = rig->GetVisibleSize(10);
  EXPECT_NEAR(height, 20, 1e-4f);
  EXPECT_NEAR(width, 10, 1e-4f);
  EXPECT_EQ(rig->ScreenAdaptScaleY(), 1);

  Lens()->SetRendersPostProcessing(true);
  Lens()->SetRequiresDepthTexture(true);
  Lens()->SetAntialiasing(Antialiasing::Fast);
  rig->ReleasePostProcessingOnly();
  EXPECT_FALSE(Lens()->RendersPostProcessing() || Lens()->RequiresDepthTexture());
  EXPECT_EQ(Lens()->GetAntialiasing(), Antialiasing::None);
  // There is nothing to compare for a null camera; the test just has to get past the call.
  BattleCamera::ReleaseCameraPostProcessing(nullptr);

  rig->HideBattleCamera();
  // Hiding works through the culling mask: 0 lets no layer be drawn, and ~0 lets all of them.
  EXPECT_EQ(Lens()->CullingMask(), 0);
  rig->ShowBattleCamera();
  EXPECT_EQ(Lens()->CullingMask(), ~0);
}

// Of the unit's skeleton, past the sprite of its shadow.
TEST_F(BattleCameraTest, TheCloseUpClearsTheOutlineOfEverySlotOfItsUnitsSkeleton) {
  MakeRig();
  const auto unit = app.Spawn(R"({ "name": "unit", "children": [
    { "name": "shadow", "components": [{ "type": "SpriteRenderer" }] },
    { "name": "body", "components": [{ "type": "SkeletonFigure", "m_Materials": [null, null] }] }] })");
  const auto body = unit->GetComponentInChildren<SkeletonFigure>();
  const auto shadow = unit->GetComponentInChildren<SpriteRenderer>();
  PropertyBlock outlined;
  outlined.SetFloat("_OutlineFactor", 1);
  outlined.SetFloat("_Other", 3);
  // Written to the second slot, so that a rig clearing just the first one would be caught.
  body->SetPropertyBlock(outlined, 1);
  shadow->SetPropertyBlock(outlined, 0);
  rig->SetShowPos(unit->GetTransform());
  EXPECT_EQ(body->GetPropertyBlock(0).GetFloat("_OutlineFactor"), 0);
  EXPECT_EQ(body->GetPropertyBlock(1).GetFloat("_OutlineFactor"), 0);
  // The other property survives, so the outline is changed inside the existing block and the block
  // is not replaced.
  EXPECT_EQ(body->GetPropertyBlock(1).GetFloat("_Other"), 3);
  EXPECT_EQ(shadow->GetPropertyBlock(0).GetFloat("_OutlineFactor"), 1);
  rig->ClearShowTargetOutline(nullptr);
}

// The drift is never started by the rig; set going by hand it wanders within its ranges and pauses in place.
TEST_F(BattleCameraTest, TheDriftWandersWithinItsRangeGrowsInAndPausesWhereItStands) {
  ToFight();
  const auto drift = rig->Movement();
  ASSERT_TRUE(drift);
  // Enable by itself starts no drift; that takes the call to Drift below.
  drift->Enable(fight);
  EXPECT_FALSE(drift->IsActive());

  const Vector3 base = fight->GetTransform()->LocalPosition();
  const auto now = static_cast<float>(Time::Now());
  // The start time lies a second ahead, so after 0.9 seconds the shot must still be exactly at its
  // base.
  drift->Drift(fight, now + 1, 3);
  app.StepSeconds(0.9);
  EXPECT_EQ(fight->GetTransform()->LocalPosition(), base);
  float farthestX = 0, farthestY = 0;
  for (int second = 0; second < 30; ++second) {
    app.StepSeconds(1);
    const Vector3 offset = fight->GetTransform()->LocalPosition() - base;
    farthestX = std::max(farthestX, std::abs(offset.x));
    farthestY = std::max(farthestY, std::abs(offset.y));
    EXPECT_LE(std::abs(offset.x), 0.2f + 1e-4f);
    EXPECT_LE(std::abs(offset.y), 0.5f + 1e-4f);
    EXPECT_EQ(offset.z, 0);
  }
  // The limits above would also hold for a shot that stands still, so this asks for some real
  // movement.
  EXPECT_GT(farthestX + farthestY, 0.05f);

  rig->Pause();
  EXPECT_TRUE(drift->IsPaused());
  const Vector3 paused = fight->GetTransform()->LocalPosition();
  const float start = drift->NoiseStartTime();
  app.StepSeconds(2);
  EXPECT_EQ(fight->GetTransform()->LocalPosition(), paused);
  rig->Resume();
  // Resume moves the start of the noise on by the two seconds spent paused. The noise then
  // continues from where it stopped, and the shot does not jump.
  EXPECT_NEAR(drift->NoiseStartTime(), start + 2, 0.05f);

  // A switch stops it.
  rig->Switch({0, 0, 0}, {}, 40, 0);
  EXPECT_FALSE(drift->IsActive());
}

TEST_F(BattleCameraTest, ScriptsDriveTheRigWithEitherFormOfSwitchAndReadItsOutParameters) {
  ToFight();
  // GetPosition reports the lens, which still has the fight shot's old place (0, 12, -24) because
  // no frame has run since the switch to (1, 2, 3). The second switch uses the overload with
  // vectors, and its position is the one found on the shot afterwards.
  EXPECT_EQ(app.LuaError(R"(
    local rig = Host.GamePlay.BattleCamera.Instance
    rig:Switch(1, 2, 3, 0, 0, 0, 45, 0)
    local x, y, z = rig:GetPosition()
    assert(x == 0 and y == 12 and z == -24, "the main camera is posed late in the frame")
    rig:Switch(Host.Runtime.Vector3(4, 5, 6), Host.Runtime.Vector3(0, 0, 0), 45, 0)
    local width, height = rig:GetVisibleSize(10)
    assert(height == 2 * rig:GetCamera().OrthographicSize and width > 0)
    rig.Gain = 3
    assert(rig.Gain == 3 and rig.ScreenAdaptScaleX >= 1)
    rig:ShakeCamera(10, 1, 0.1, 0, 0)
    Host.GamePlay.BattleCamera.Disable())"),
            "no error");
  EXPECT_EQ(fight->GetTransform()->Position(), Vector3(4, 5, 6));
  EXPECT_TRUE(home->GetGameObject()->IsActiveSelf());
}

}  // namespace
}  // namespace GamePlay
