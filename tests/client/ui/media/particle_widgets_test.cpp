/*
 * Tests two widgets that show particle effects: UIParticle, which plays one on the canvas, and
 * UIEffectPreview, which films one with a camera of its own into a texture. Both load their effect
 * by path over several frames and report through callbacks. The fixture collects those reports in
 * one list, so a test can check which came and in what order. The widgets differ when a request is
 * overtaken: UIParticle drops the older callback, while the preview still calls it.
 */
#include <gmock/gmock.h>

#include "client/ui/media/ui_effect_preview.h"
#include "client/ui/media/ui_particle.h"
#include "framework/resources/resource_component.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/particle_graphic.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "tests/framework/framework_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A spray of squares of one colour, 12 units on a side, moving out at 60 a second.
std::string Spray(std::string_view color, bool playOnEnable = true) {
  // About 300 x 1 = 300 particles are alive once the spray is steady, below the limit of 500, so
  // the limit never shapes a result. The doubled braces stand for single ones in the JSON.
  return fmt::format(R"({{"name": "spray", "components": [
      {{"type": "ParticleSystem", "m_PlayOnEnable": {}, "m_Settings": {{"rate": 300, "lifetime": 1, "speed": 60,
        "size": 12, "colors": ["{}"], "maxParticles": 500}}}}, {{"type": "ParticleRenderer"}}]}})",
                     playOnEnable, color);
}

// Writes the effects as small prefabs. Red plays as soon as it is enabled and blue does not, the
// tilted one keeps its system on a child and has a trail, and the clip is there as an asset that
// is no prefab.
class ParticleWidgetsTest : public Testing::FrameworkTest {
 protected:
  ParticleWidgetsTest()
      : FrameworkTest({.files = {{"app.json", R"({"mode": "editor", "layers": ["Live2D", "Preview"]})"},
                                 {"Assets/Main/Effects/red.prefab", Spray("#FF0000")},
                                 {"Assets/Main/Effects/blue.prefab", Spray("#0000FF", false)},
                                 {"Assets/Main/Effects/tilted.prefab", R"({"name": "tilted", "children": [
                                    {"name": "arm", "components": [{"type": "ParticleSystem",
                                      "m_Settings": {"trail": {"enabled": true, "width": 1}}}]}]})"},
                                 {"Assets/Main/Clips/nothing.clip", "{}"}},
                       .settings = {{"screen.width", "200"}, {"screen.height", "200"}}}) {}

  // Takes the area by its lower left corner but places the widget by its middle, as the pivot is
  // central. The default area puts the middle at (100, 100), the centre of the 200 x 200 screen.
  template <class T>
  Handle<T> Widget(std::string_view components, Rect area = {50, 50, 100, 100}) {
    const auto object =
        app.Spawn(fmt::format(R"({{"name": "widget", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0],
        "m_Pivot": [0.5, 0.5], "m_AnchoredPosition": [{}, {}], "m_SizeDelta": [{}, {}]}}, "components": [{}]}})",
                              area.Center().x, area.Center().y, area.width, area.height, components),
                  canvas->GetTransform());
    return object->GetComponent<T>();
  }
  // Adds a plus or a minus to the name, so the list tells success from failure.
  Callback<void(bool)> Note(std::string name) {
    return [this, name](bool success) { notes.push_back(name + (success ? "+" : "-")); };
  }
  // The unused number selects this overload, for callbacks that carry no result.
  Action Note(std::string name, int) {
    return [this, name] { notes.push_back(name); };
  }

  Handle<Framework::ResourceComponent> resources = Add<Framework::ResourceComponent>();
  Handle<Canvas> canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  // Kept in the order the callbacks came. Several tests wait on its size, so an extra note would
  // end their wait early.
  std::vector<std::string> notes;
};

// Has the graphic that UIParticle draws through. Tests of a widget without one make their own.
class UIParticleTest : public ParticleWidgetsTest {
 protected:
  Handle<UIParticle> particle = Widget<UIParticle>(R"({"type": "ParticleGraphic"}, {"type": "UIParticle"})");
};

TEST_F(UIParticleTest, OnlyTheLatestLoadReports) {
  // Fails before the call returns, so no frame is needed.
  particle->Load("", Note("empty"));
  EXPECT_THAT(notes, ElementsAre("empty-"));
  EXPECT_TRUE(app.Logged("UIParticle: Load path is empty!"));

  particle->Load("Assets/Main/Effects/blue.prefab", Note("first"));
  // Replaces the load of blue before any frame has passed.
  particle->Load("Assets/Main/Effects/red.prefab", Note("second"));
  app.StepUntil([&] { return notes.size() == 2; });
  // Lets the overtaken load end as well, so that a late report from it would show up in the list.
  app.StepUntilIdle();
  EXPECT_THAT(notes, ElementsAre("empty-", "second+"));
  EXPECT_EQ(particle->LastLoadedPath(), "Assets/Main/Effects/red.prefab");
  // Counts particle systems, not particles: red has one, and nothing of blue was added to it.
  EXPECT_EQ(particle->ParticleCount(), 1);

  // A load from inside the callback reports too; an asset that is no template fails.
  particle->Load("Assets/Main/Effects/blue.prefab",
                 [this](bool) { particle->Load("Assets/Main/Clips/nothing.clip", Note("inner")); });
  app.StepUntil([&] { return notes.size() == 3; });
  EXPECT_EQ(notes.back(), "inner-");
  EXPECT_FALSE(particle->LastLoadSucceeded());
  EXPECT_EQ(app.TakeErrors().size(), 1u);
}

TEST_F(UIParticleTest, OnlyTheLatestPlayCompletesAfterItsDelay) {
  const auto bare = Widget<UIParticle>(R"({"type": "UIParticle"})");
  // With no graphic to play on, the completion comes at once and the delay of 1.5 s is not waited
  // for.
  bare->Play(Note("bare", 0), 1.5f);
  EXPECT_THAT(notes, ElementsAre("bare"));
  EXPECT_TRUE(app.Logged("UIParticle.Play: m_Particle is null"));
  app.TakeErrors();

  particle->Load("Assets/Main/Effects/red.prefab", {});
  app.StepUntilIdle();
  particle->Play(Note("first", 0), 2);
  app.StepSeconds(1);
  // The first play was due one second from now. It falls silent, and the second counts its own 3 s
  // from here.
  particle->Play(Note("second", 0), 3);
  EXPECT_TRUE(particle->IsPlaying());
  // At 2.9 s neither has completed. The next 0.2 s cross the 3 s mark and let the second through.
  app.StepSeconds(2.9);
  EXPECT_THAT(notes, ElementsAre("bare"));
  app.StepSeconds(0.2);
  EXPECT_THAT(notes, ElementsAre("bare", "second"));

  // A play from inside the completion completes in its turn.
  particle->Play(
      [this] {
        notes.push_back("outer");
        particle->Play(Note("inner", 0), 0.5f);
      },
      0.5f);
  app.StepSeconds(1.2);
  EXPECT_THAT(notes, ElementsAre("bare", "second", "outer", "inner"));

  // Neither a play nor a load under way when the widget goes reports.
  particle->Play(Note("gone", 0), 1);
  particle->Load("Assets/Main/Effects/blue.prefab", Note("loading"));
  DestroyImmediate(particle->GetGameObject());
  // The play was due after one second, so two are enough to show that it died with the widget.
  app.StepSeconds(2);
  app.StepUntilIdle();
  EXPECT_THAT(notes, ElementsAre("bare", "second", "outer", "inner"));
}

// A number that is not finite is replaced by a default instead of being kept: 1 for a scale and 10
// for the view size.
TEST_F(UIParticleTest, NumbersThatAreNotFiniteFallBack) {
  particle->SetScale(NAN);
  EXPECT_EQ(particle->Scale(), 1);
  EXPECT_TRUE(app.Logged("UIParticle: Invalid Scale value 'nan', fallback to 1."));
  particle->SetScale3D({1, INFINITY, 1});
  EXPECT_EQ(particle->Scale3D(), Vector3(1, 1, 1));
  particle->SetCustomViewSize(-INFINITY);
  EXPECT_EQ(particle->CustomViewSize(), 10);
  particle->SetTimeScaleMultiplier(2);
  EXPECT_EQ(particle->TimeScaleMultiplier(), 2);

  // Without a graphic the getters answer with defaults, and the widget counts as paused.
  const auto bare = Widget<UIParticle>(R"({"type": "UIParticle"})");
  EXPECT_EQ(bare->Scale(), 1);
  EXPECT_TRUE(bare->IsPaused());
  EXPECT_EQ(bare->CustomViewSize(), 10);
  EXPECT_EQ(bare->ParticleCount(), 0);
}

TEST_F(UIParticleTest, APlayingEffectPausesStopsEmittingAndIsRecycled) {
  particle->Load("Assets/Main/Effects/red.prefab", {});
  app.StepUntilIdle();
  particle->Play({}, 0);
  app.StepSeconds(0.5);
  const Handle<ParticleSystem> spray = particle->Particles().at(0);
  ASSERT_GT(spray->ParticleCount(), 0);

  particle->Pause();
  EXPECT_TRUE(particle->IsPaused());
  EXPECT_FALSE(particle->IsPlaying());
  // At half a second the spray is still filling up. Had it kept running, the count would have
  // risen from about 150 towards 300 in the next half second.
  const int paused = spray->ParticleCount();
  app.StepSeconds(0.5);
  EXPECT_EQ(spray->ParticleCount(), paused);
  particle->Resume();
  EXPECT_TRUE(particle->IsPlaying());

  // Without emission the last particles die out within their lifetime; with it, new ones come.
  particle->StopEmission();
  // Longer than the lifetime of one second, so the last particle emitted has gone too.
  app.StepSeconds(1.2);
  EXPECT_EQ(spray->ParticleCount(), 0);
  particle->StartEmission();
  // At 300 a second this brings some 60 new particles.
  app.StepSeconds(0.2);
  EXPECT_GT(spray->ParticleCount(), 0);

  particle->Recycle();
  // Read without stepping a frame: recycling removes the particles at once instead of letting them
  // die out.
  EXPECT_EQ(spray->ParticleCount(), 0);
  EXPECT_FALSE(particle->IsAlive());
}

// Transforms refuse numbers that are not finite, so only trails are left to mend.
TEST_F(UIParticleTest, TrailsThatCouldSpoilTheMeshAreSwitchedOff) {
  particle->Load("Assets/Main/Effects/tilted.prefab", {});
  app.StepUntilIdle();
  const Handle<ParticleSystem> arm = particle->Particles().at(0);
  EXPECT_TRUE(arm->Settings().trail.enabled);
  // Spoils the width on the loaded effect itself. It goes unnoticed until the particles are
  // refreshed, which is when trails are checked.
  arm->Settings().trail.width.max = NAN;
  particle->RefreshParticles();
  EXPECT_FALSE(arm->Settings().trail.enabled);
  EXPECT_TRUE(app.Logged("UIParticle: Disabled invalid trail module on 'arm' to avoid NaN mesh bounds."));

  // Names and kinds are matched by position. The one kind given, 0, makes "_Glow" a colour, and
  // "_Tint", left without a kind, becomes a float.
  particle->SetAnimatableProperties({"_Glow", "_Tint"}, {0});
  const auto& properties = particle->GetComponent<ParticleGraphic>()->AnimatableProperties();
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].m_Type, ParticleGraphic::PropertyKind::Color);
  EXPECT_EQ(properties[1].m_Type, ParticleGraphic::PropertyKind::Float);

  particle->Clear();
  // Clearing leaves an effect object with this name in place, so the graphic still has an effect,
  // but one without any systems.
  EXPECT_EQ(particle->GetComponent<ParticleGraphic>()->Effect()->Name(), "PtcClear");
  EXPECT_EQ(particle->ParticleCount(), 0);
}

// The effect is drawn by the canvas, inside the clip of the rectangle above it, and by no camera of the world.
TEST_F(UIParticleTest, ScriptsPlayAnEffectThatShowsOnlyInsideItsMask) {
  const auto mask = Widget<RectTransform>(R"({"type": "RectClip"})", {70, 70, 60, 60});
  particle->GetTransform()->SetParent(mask, false);
  // The widget is anchored to its parent's lower left corner, so its middle now lies on the mask's
  // corner at (70, 70). Much of the spray would fall outside, which gives the clip something to
  // cut.
  particle->GetRectTransform()->SetAnchoredPosition({});
  app.Lua().Globals().Set("particle", particle);
  EXPECT_EQ(app.LuaError(R"(
    particle:Load("Assets/Main/Effects/red.prefab", function(ok) loaded = ok end)
  )"),
            "no error");
  // Waits for a true result, not just for an answer.
  app.StepUntil([&] { return app.Lua().Globals().Get("loaded").If<bool>(); });
  EXPECT_EQ(app.LuaError(R"(particle:Play(nil, 0) particle.Scale = 1.5)"), "no error");
  app.StepSeconds(1);
  app.StepDrawn();
  const Bitmap screen = Testing::SaveScreenshot("ui_particle");
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      // Red above one half marks the spray, as nothing else red is on the canvas.
      if (screen.Pixel(x, y).r < 128) continue;
      (x >= 70 && x < 130 && y >= 70 && y < 130 ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0);
}

// A preview needs a RawImage beside it to show its texture. The helpers make such a pair and read
// the texture through the preview's camera, which the tests do only after a first Show.
class UIEffectPreviewTest : public ParticleWidgetsTest {
 protected:
  Handle<UIEffectPreview> Preview(Rect area = {0, 0, 80, 80}) {
    return Widget<UIEffectPreview>(R"({"type": "RawImage"}, {"type": "UIEffectPreview"})", area);
  }
  static Handle<RenderTexture> TextureOf(const Handle<UIEffectPreview>& preview) {
    return preview->PreviewCamera()->TargetTexture();
  }
};

TEST_F(UIEffectPreviewTest, EachCameraStandsApartWithATextureOfItsRectangle) {
  const auto first = Preview({0, 0, 300.5f, 200});
  const auto second = Preview({0, 0, 0, 100});
  const auto third = Preview();
  // An empty path loads nothing but is enough to set up the camera and its texture.
  for (const auto& preview : {first, second, third}) preview->Show("", {});
  EXPECT_EQ(first->PreviewCamera()->GetTransform()->Position(), Vector3(500, 500, -10));
  // The third camera stands 40 units from the first, so each preview moves on by 20.
  EXPECT_EQ(third->PreviewCamera()->GetTransform()->Position(), Vector3(540, 500, -10));
  EXPECT_EQ(TextureOf(first)->Width(), 300);
  EXPECT_EQ(TextureOf(first)->Height(), 200);
  // 300 / 200 = 1.5 follows the texture, whose width has lost the half unit. The rectangle itself
  // would give 1.5025.
  EXPECT_FLOAT_EQ(first->PreviewCamera()->Aspect(), 1.5f);
  // A rectangle with no width gets the default of 512.
  EXPECT_EQ(TextureOf(second)->Width(), 512);
  // With no effect to show, both the picture and the camera are switched off.
  EXPECT_FALSE(first->GetComponent<RawImage>()->IsEnabled());
  EXPECT_FALSE(first->PreviewCamera()->GetGameObject()->IsActiveSelf());
}

// Unlike UIParticle, a preview answers a Show that a later one has overtaken, and in the order of
// the calls. Callers can count on one answer for each path that is not empty.
TEST_F(UIEffectPreviewTest, OnlyTheLatestShowInstantiatesAndEveryCallbackComes) {
  const auto preview = Preview();
  preview->Hide();  // before anything was made
  preview->Show("Assets/Main/Effects/red.prefab", Note("a", 0));
  preview->Show("Assets/Main/Effects/blue.prefab", Note("b", 0));
  preview->Show("Assets/Main/Effects/blue.prefab", Note("b again", 0));
  app.StepUntil([&] { return notes.size() == 3; });
  EXPECT_THAT(notes, ElementsAre("a", "b", "b again"));
  // The effect hangs below the camera, so one child means that red was not instantiated and blue
  // was made once.
  EXPECT_EQ(preview->PreviewCamera()->GetTransform()->ChildCount(), 1);
  ASSERT_TRUE(preview->Instance());
  // Stopped in its template, the effect loops and plays here.
  const auto system = preview->Instance()->GetComponent<ParticleSystem>();
  EXPECT_TRUE(system->IsPlaying());
  EXPECT_TRUE(system->Settings().looping);
  EXPECT_TRUE(preview->GetComponent<RawImage>()->IsEnabled());

  // The effect is already up, so the callback comes before Show returns.
  preview->Show("Assets/Main/Effects/blue.prefab", Note("same", 0));
  EXPECT_EQ(notes.back(), "same");
  preview->Show("", Note("empty", 0));
  EXPECT_FALSE(preview->Instance());
  // An empty path takes the effect away without calling back, so the last note is still the one
  // before.
  EXPECT_EQ(notes.back(), "same");
  EXPECT_FALSE(preview->GetComponent<RawImage>()->IsEnabled());

  // A widget that goes while its effect loads still calls back, and makes nothing.
  preview->Show("Assets/Main/Effects/red.prefab", Note("gone", 0));
  // The callback writes to the fixture's list and not to the widget, so it can still run after the
  // widget is gone.
  DestroyImmediate(preview->GetGameObject());
  app.StepUntil([&] { return notes.back() == "gone"; });
}

// The effects stand near each other in one world, and a camera that saw its neighbour would pick
// up the other's colour. One is pure red and the other pure blue, so each can be looked for in its
// own channel.
TEST_F(UIEffectPreviewTest, TwoPreviewsNeverSeeEachOthersEffect) {
  const auto red = Preview({0, 0, 120, 60});
  const auto blue = Preview({0, 100, 120, 60});
  red->Show("Assets/Main/Effects/red.prefab", {});
  blue->Show("Assets/Main/Effects/blue.prefab", {});
  app.StepUntilIdle();
  // One second, the lifetime of a particle, lets the spray fill before it is drawn.
  app.StepSeconds(1);
  app.StepDrawn();
  // The numbers name colour channels, 0 for red and 2 for blue: first the preview's own, then the
  // one that must stay dark.
  for (const auto& [preview, own, other] : {std::tuple(red, 0, 2), std::tuple(blue, 2, 0)}) {
    const Bitmap pixels = TextureOf(preview)->ReadPixels();
    (void)pixels.EncodePng();
    const auto channel = [&](int x, int y, int index) {
      const Color32 pixel = pixels.Pixel(x, y);
      return index == 0 ? pixel.r : pixel.b;
    };
    int mine = 0;
    int theirs = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
      for (int x = 0; x < pixels.Width(); ++x) {
        mine += channel(x, y, own) > 128;
        theirs += channel(x, y, other) > 128;
      }
    }
    // A small share of the 120 x 60 = 7200 pixels is enough to prove that the effect is drawn,
    // while a single pixel of the other colour fails the test.
    EXPECT_GT(mine, 50);
    EXPECT_EQ(theirs, 0);
  }
}

}  // namespace
}  // namespace Engine
