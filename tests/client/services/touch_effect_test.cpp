/*
 * Checks the particle effects shown for taps and drags: which instance plays, where it is placed
 * and when it stops. The fixture makes three tap instances and one drag instance under a common
 * root, and the tests find them by child index. Gestures go through the real touch module, while
 * the last two tests look at a single effect's duration and at its rendered pixels.
 */
#include "client/services/touch/particle_effect.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "tests/client/services/touch_fixture.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Testing;
using Runtime::Vector2;
using Runtime::Vector3;

class TouchEffectTest : public TouchTest {
 protected:
  TouchEffectTest() {
    const auto effects = Runtime::GameObject::Make("effects");
    root = effects->GetTransform();
    const auto spark = app.Spawn(R"({"name": "spark", "components": [
        {"type": "ParticleSystem", "m_PlayOnEnable": false, "m_Settings": {"rate": 10}},
        {"type": "ParticleRenderer"}]})");
    // The tap effect is set first, so its instances are children 0 to 2 and the drag instance is
    // child 3. Swapping these calls would shift the indices the tests use.
    manager->SetTouchEffect(root, spark);
    manager->SetDragEffect(root, spark);
  }

  // The three taps' instances, then the drag's.
  Handle<Runtime::GameObject> Instance(size_t index) const { return root->Children().at(index)->GetGameObject(); }
  // Both conditions must hold, so an instance that is hidden or has stopped counts as not shown.
  bool Shows(size_t index) const {
    return Instance(index)->GetComponent<Runtime::ParticleRenderer>()->IsEnabled() &&
           Instance(index)->GetComponent<Runtime::ParticleSystem>()->IsPlaying();
  }
  // Without an interface camera the world position equals the screen position in pixels, at a
  // fixed depth of 10.
  Vector2 Place(size_t index) const {
    const Vector3 at = Instance(index)->GetTransform()->Position();
    EXPECT_EQ(at.z, 10);
    return {at.x, at.y};
  }

  Handle<Runtime::Transform> root;
};

TEST_F(TouchEffectTest, TapsPlayFromAPoolOfThreeAndAFourthRestartsTheOldest) {
  ASSERT_EQ(root->Children().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Shows(i));
  // The panel covers x from 0 to 200, so the first tap lands on the interface and must still show
  // its effect.
  AddPanel({0, 0, 200, 1000});
  for (const float x : {100, 300, 400}) Tap(app, {x, 500});
  EXPECT_TRUE(Shows(0) && Shows(1) && Shows(2));
  EXPECT_EQ(Place(0), Vector2(100, 500));
  Tap(app, {600, 500});
  EXPECT_EQ(Place(0), Vector2(600, 500));
  EXPECT_EQ(Place(1), Vector2(300, 500));

  app.StepSeconds(1);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Shows(i));
  // The fourth tap reused instance 0, which put it behind 1 and 2, so the next effect comes from
  // instance 1.
  manager->PlayTouchEffect({50, 60, 0});
  EXPECT_EQ(Place(1), Vector2(50, 60));
}

TEST_F(TouchEffectTest, TheDragEffectFollowsInStepsOfTenPixelsAndFadesAfterTheTouch) {
  // Eight pixels in all is less than the ten-pixel step, so nothing shows.
  Drag(app, {500, 500}, {508, 500}, 2);
  EXPECT_FALSE(Shows(3));

  Press(app, {500, 500});
  MoveTo(app, {520, 500});
  EXPECT_FALSE(Shows(3));
  MoveTo(app, {540, 500});
  EXPECT_TRUE(Shows(3));
  EXPECT_EQ(Place(3), Vector2(540, 500));
  // Five pixels from the last placement is too little to move the effect.
  MoveTo(app, {545, 500});
  EXPECT_EQ(Place(3), Vector2(540, 500));
  Release(app, {545, 500});

  app.StepSeconds(0.3);
  EXPECT_TRUE(Shows(3));
  // The second drag starts while the first is still fading. The effect must outlive the first
  // drag's fade time and end by its own: visible 0.3 seconds after the second release, gone after
  // 0.6.
  Drag(app, {500, 500}, {560, 500}, 2);
  app.StepSeconds(0.3);
  EXPECT_TRUE(Shows(3));
  EXPECT_EQ(Place(3), Vector2(560, 500));
  app.StepSeconds(0.3);
  EXPECT_FALSE(Shows(3));
}

TEST_F(TouchEffectTest, TheDragEffectIsNeverTakenForATap) {
  // A drag that outlasts its tap effect, so that the drag effect waits first in line.
  Press(app, {500, 500});
  MoveTo(app, {530, 500});
  MoveTo(app, {560, 500});
  app.StepSeconds(1.1);
  Release(app, {560, 500});
  for (const float x : {100, 200, 300, 400}) Tap(app, {x, 500});
  EXPECT_EQ(Place(3), Vector2(560, 500));
  // The press took instance 0, so the four taps use 1, 2, 0 and 1 again. The last one, at x 400,
  // therefore sits on instance 1 and the drag instance stays at 560.
  EXPECT_EQ(Place(1), Vector2(400, 500));
  app.StepSeconds(2);
  EXPECT_FALSE(Shows(3));
}

TEST_F(TouchEffectTest, AnEffectLastsAsLongAsItsLongestSystem) {
  EXPECT_EQ(ParticleEffect(Runtime::GameObject::Make("empty")).GetMaxDuration(), 0.1f);
  const auto fire = app.Spawn(R"({"name": "fire", "components": [{"type": "ParticleSystem", "m_Settings":
      {"duration": 1, "startDelay": 0.5, "lifetime": 2}}], "children": [{"name": "smoke", "components": [
      {"type": "ParticleSystem", "m_Settings": {"duration": 4, "lifetime": [1, 3]}}]}]})");
  ParticleEffect effect(fire);
  // The parent system needs 1 + 0.5 + 2 = 3.5 seconds. The child needs 4 plus the upper end of its
  // lifetime range, 3, which makes 7 and wins.
  EXPECT_EQ(effect.GetMaxDuration(), 7);
  EXPECT_FALSE(effect.IsActive());
  effect.Play();
  EXPECT_TRUE(effect.IsActive());
  effect.SetVisible(false);
  EXPECT_FALSE(effect.IsActive());
}

TEST_F(TouchEffectTest, ATapShowsItsEffectUnderTheFingerThroughTheInterfaceCamera) {
  const auto eye = app.Spawn(R"({"components": [
      {"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 500, "m_BackgroundColor": "#000000"},
      {"type": "UICamera"}]})");
  // An orthographic size of 500 shows 1000 units over 1000 pixels, with the origin in the middle.
  // Pixel (300, 700) is thus world point (-200, 200); placing the effect at the raw pixel values
  // would put it off the screen.
  eye->GetTransform()->SetPosition({0, 0, -20});
  const auto flash = app.Spawn(R"({"name": "flash", "components": [
      {"type": "ParticleSystem", "m_PlayOnEnable": false, "m_Settings": {"rate": 0, "bursts": [[0, 1]], "speed": 0,
        "size": 40, "lifetime": 1, "colors": ["#FF0000"]}},
      {"type": "ParticleRenderer"}]})");
  manager->SetTouchEffect(root, flash);
  Tap(app, {300, 700});
  app.Step();
  const Runtime::Bitmap picture = SaveScreenshot("tap_effect");
  EXPECT_THAT(picture.Pixel(300, 700), IsColor(Runtime::Color::Red()));
  // The point mirrored through the centre must stay black, which catches a flipped position.
  EXPECT_THAT(picture.Pixel(700, 300), IsColor(Runtime::Color::Black()));
}

}  // namespace
}  // namespace Engine
